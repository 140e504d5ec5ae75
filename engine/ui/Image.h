#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace engine {

enum class ImageType
{
    Simple,
    Filled
};

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial360
};

template <> struct EnumNames<ImageType>
{
    static constexpr std::pair<const char*, ImageType> names[] = {{"Simple", ImageType::Simple},
                                                                  {"Filled", ImageType::Filled}};
};

template <> struct EnumNames<FillMethod>
{
    static constexpr std::pair<const char*, FillMethod> names[] = {
        {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}};
};

// A sprite or a plain colour filling the rectangle. A filled image shows only the part given by its fill amount:
// a strip growing from one edge, or a sector sweeping round the centre.
class Image : public Graphic
{
public:
    // Fill origins: horizontal left 0, right 1; vertical bottom 0, top 1; radial bottom 0, right 1, top 2, left 3.
    static constexpr int ORIGIN_LEFT = 0;
    static constexpr int ORIGIN_RIGHT = 1;
    static constexpr int ORIGIN_BOTTOM = 0;
    static constexpr int ORIGIN_TOP = 1;

    static void Reflect(Fields<Image>& fields);

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    // Always within 0..1: larger values show full, smaller ones empty.
    float FillAmount() const;
    void SetFillAmount(float amount);

    // The visible part as a triangle fan in coordinates normalised over the rectangle (0..1 on both axes, also the
    // sprite's texture coordinates). Empty when nothing shows.
    std::vector<glm::vec2> FillFan() const;

    GraphicKind Kind() const override { return GraphicKind::Image; }

private:
    std::vector<glm::vec2> RadialFan(float amount) const;

    Sprite _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
};

} // namespace engine
