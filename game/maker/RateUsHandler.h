#pragma once

namespace Brackenfly::Scripts::RateUsPopUp {

// The rate-us prompt's stored keys (integers; written without a flush).
class RateUsHandler
{
public:
    RateUsHandler() = delete;

    static constexpr const char* NEVER_SHOW_POPUP = "NeverShowPopup";
    static constexpr const char* NUMBER_OF_SESSIONS = "NumberOfSessions";

    // On only when the stored integer is exactly 1.
    static bool NeverShowPopup();
    static void SetNeverShowPopup(bool value);
    // Won levels since the last prompt.
    static int NumberOfSessions();
    static void SetNumberOfSessions(int value);
};

} // namespace Brackenfly::Scripts::RateUsPopUp
