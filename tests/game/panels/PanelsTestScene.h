#pragma once

#include "../units/UnitTestScene.h"

#include "engine/core/Reflection.h"
#include "game/units/BaseUnit.h"

namespace panels_test {

// The smallest unit an asset can name: Win and Die only raise the events.
class LabelTestUnit : public Unit::BaseUnit
{
public:
    static void Reflect(engine::Fields<LabelTestUnit>& f) { f.Base<Unit::BaseUnit>(); }
    void Win() override { OnWin(); }
    void Die() override { OnDie(); }
};

// A unit with the given start power, named `unitName`, and its head label: a world canvas whose group fades the
// label, an "Icon" child that pops and carries the text. `labelType` is "PowerView" or "EnemyPowerView".
inline std::string UnitWithLabel(const std::string& unitName, float startPower, bool labelFirst = false,
                                 const std::string& labelType = "PowerView")
{
    const std::string unit = R"({"name": ")" + unitName +
                             R"(", "components": [{"type": "Power"}, {"type": "LabelTestUnit", "_baseUnitData":
        {"StartPowerValue": )" +
                             std::to_string(startPower) + "}}]}";
    const std::string label = R"({"name": ")" + unitName + R"(Label", "components": [
        {"type": "RectTransform", "_sizeDelta": [200, 80]},
        {"type": "Canvas", "_renderMode": "WorldSpace"}, {"type": "CanvasGroup"}, {"type": "WorldSpaceCanvas"},
        {"type": ")" + labelType +
                              R"(", "_unit": {"ref": ")" + unitName + R"(", "component": "LabelTestUnit"},
         "_powerCanvasGroup": {"ref": ")" +
                              unitName +
                              R"(Label", "component": "CanvasGroup"},
         "powerValueText": {"ref": ")" +
                              unitName +
                              R"(Label/Icon", "component": "Label"},
         "_popTransform": {"ref": ")" +
                              unitName +
                              R"(Label/Icon", "component": "RectTransform"}}],
        "children": [{"name": "Icon", "components": [{"type": "RectTransform", "_sizeDelta": [200, 80]},
            {"type": "Label", "_text": "Lv.?"}]}]})";
    return labelFirst ? label + ", " + unit : unit + ", " + label;
}

// The game's types and the test unit.
class PanelsTest : public units_test::UnitTest
{
protected:
    PanelsTest() { engine::ComponentRegistry::Instance().Register<LabelTestUnit>("LabelTestUnit"); }
};

} // namespace panels_test
