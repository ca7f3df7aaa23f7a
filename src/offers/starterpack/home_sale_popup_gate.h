// The sale popups (the starter pack and the chapter packs) open by themselves at most once per visit to the home
// screen: the home screen begins a visit each time it shows, and an automatic show closes the gate.
#pragma once

namespace marlow {

class HomeSalePopupGate {
public:
    static bool ShownThisHomeVisit() { return shownThisHomeVisit_; }
    static void BeginHomeVisit() { shownThisHomeVisit_ = false; }
    static void MarkShown() { shownThisHomeVisit_ = true; }

private:
    inline static bool shownThisHomeVisit_ = false;
};

} // namespace marlow
