#pragma once
// The root computation of the main window's environment values from the desktop's accessibility
// settings, the user's two settings and the store's state, as one pure function.
namespace sorvane {

struct ViewEnvironmentInputs {
    bool deckPlaying = false;
    bool systemReduceMotion = false;
    bool systemReduceTransparency = false;
    // "Zephra.a11y.alwaysMinimalMotion.v1", default false.
    bool alwaysMinimalMotion = false;
    // "Zephra.a11y.reduceTransparency.v1", default true.
    bool userReduceTransparency = true;
    bool dimFlashingLights = false;
    bool storeLowPowerMode = false;
    bool windowVisible = true;
};

struct ViewEnvironmentValues {
    bool minimalMotion = false;
    bool reduceDecorativeMotion = false;
    bool reduceTransparency = false;
    bool lowPower = false;
    bool uiVisible = true;

    bool operator==(const ViewEnvironmentValues&) const = default;
};

inline constexpr const char* alwaysMinimalMotionKey = "Zephra.a11y.alwaysMinimalMotion.v1";
inline constexpr const char* userReduceTransparencyKey = "Zephra.a11y.reduceTransparency.v1";

ViewEnvironmentValues rootViewEnvironmentValues(const ViewEnvironmentInputs& inputs);

}  // namespace sorvane
