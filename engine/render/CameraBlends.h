#pragma once

#include "engine/core/Reflection.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class CameraBlendStyle
{
    Cut,
    EaseInOut,
    Linear
};

template <> struct EnumNames<CameraBlendStyle>
{
    static constexpr std::pair<const char*, CameraBlendStyle> names[] = {{"Cut", CameraBlendStyle::Cut},
                                                                         {"EaseInOut", CameraBlendStyle::EaseInOut},
                                                                         {"Linear", CameraBlendStyle::Linear}};
};

// How the view moves from one shot to the next; a cut (or a time of 0) jumps at once.
struct CameraBlend
{
    CameraBlendStyle _style = CameraBlendStyle::EaseInOut;
    float _time = 2.0f;

    static void Reflect(Fields<CameraBlend>& fields)
    {
        fields.Field("_style", &CameraBlend::_style).Field("_time", &CameraBlend::_time);
    }
    bool IsCut() const { return _style == CameraBlendStyle::Cut || _time <= 0.0f; }
    // Weight of the new shot after `elapsed` seconds, 0..1.
    float Weight(double elapsed) const;
};

// A blend between two shots named by their objects' names; "*" stands for any shot.
struct CameraBlendRule
{
    std::string _from = "*";
    std::string _to = "*";
    CameraBlendStyle _style = CameraBlendStyle::EaseInOut;
    float _time = 2.0f;

    static void Reflect(Fields<CameraBlendRule>& fields)
    {
        fields.Field("_from", &CameraBlendRule::_from)
            .Field("_to", &CameraBlendRule::_to)
            .Field("_style", &CameraBlendRule::_style)
            .Field("_time", &CameraBlendRule::_time);
    }
};

// assets/config/CameraBlends.json: the blend for each pair of shots, else the default. An exact pair wins over
// "from any" which wins over "to any".
struct CameraBlends
{
    static constexpr const char* CONFIG_NAME = "CameraBlends";

    CameraBlend _default;
    std::vector<CameraBlendRule> _blends;

    static void Reflect(Fields<CameraBlends>& fields)
    {
        fields.Field("_default", &CameraBlends::_default).Field("_blends", &CameraBlends::_blends);
    }
    CameraBlend Find(std::string_view from, std::string_view to) const;
};

} // namespace engine
