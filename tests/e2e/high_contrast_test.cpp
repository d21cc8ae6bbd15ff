// Windows' high contrast mode switched on while the setup runs: the
// backdrop's gradient and the open page's header band give way to the
// system's window colour, and come back when it is switched off. Wine 8 has
// no high contrast (SPI_SETHIGHCONTRAST fails with error 1439), so there
// the test skips; on Windows the bundle runs it. The choice of colours
// itself is host-tested (high_contrast_test).
#include <gtest/gtest.h>
#include <windows.h>

#include "ui/dpi.h"
#include "ui/dpi_scale.h"
#include "ui/paint_math.h"
#include "wizard.h"

namespace {

// Switches high contrast on for the test and puts back what it found when
// it goes, whatever happened in between.
class HighContrastSwitch {
 public:
  HighContrastSwitch() {
    saved_.cbSize = sizeof(saved_);
    savedOk_ = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(saved_),
                                     &saved_, 0) != 0;
  }
  ~HighContrastSwitch() {
    if (switched_) Set(saved_.dwFlags);
  }
  // False, with the error in error(), when the system cannot switch.
  bool On() {
    if (!savedOk_) {
      error_ = GetLastError();
      return false;
    }
    switched_ = Set(saved_.dwFlags | HCF_HIGHCONTRASTON);
    if (!switched_) error_ = GetLastError();
    return switched_;
  }
  bool Off() { return Set(saved_.dwFlags & ~HCF_HIGHCONTRASTON); }
  DWORD error() const { return error_; }

 private:
  // SPIF_SENDCHANGE: every window gets WM_SETTINGCHANGE, as when the user
  // switches in the settings.
  bool Set(DWORD flags) {
    HIGHCONTRASTW contrast = saved_;
    contrast.dwFlags = flags;
    return SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof(contrast),
                                 &contrast, SPIF_SENDCHANGE) != 0;
  }

  HIGHCONTRASTW saved_ = {};
  bool savedOk_ = false;
  bool switched_ = false;
  DWORD error_ = 0;
};

class HighContrast : public wizard::WizardTest {};

// A cell of the backdrop that nothing covers (the banner stands off the
// screen) and a point of the page's header band right of its text and icon.
TEST_F(HighContrast, BackdropAndHeaderBandFollowASwitchLive) {
  HWND page = Start();
  ASSERT_TRUE(page != NULL);
  const int dpi = WindowDpi(page);
  // Taken anew at each look: high contrast may bring other frame sizes, and
  // the page's client area moves with them.
  auto bandPoint = [&] {
    RECT client;
    GetClientRect(page, &client);
    return ClientToScreenPoint(page, client.right - ScaledPixels(5, dpi),
                               ScaledPixels(kHeaderBandHeight - 8, dpi));
  };
  auto groundPoint = [&] {
    return ClientToScreenPoint(backdrop_, ScaledPixels(10, dpi),
                               ScaledPixels(10, dpi));
  };
  auto pixelAt = [](POINT at) { return ScreenPixel(at.x, at.y); };
  auto band = [&] { return pixelAt(bandPoint()); };
  auto ground = [&] { return pixelAt(groundPoint()); };
  // What the switch back must bring again, read once the screen has settled:
  // a read just after the page has painted may still find what stood there.
  const POINT bandAt = bandPoint();
  const POINT groundAt = groundPoint();
  const COLORREF bandBefore = SettledScreenPixel(bandAt.x, bandAt.y);
  const COLORREF groundBefore = SettledScreenPixel(groundAt.x, groundAt.y);
  ASSERT_NE(CLR_INVALID, bandBefore) << "the band's pixel did not settle";
  ASSERT_NE(CLR_INVALID, groundBefore) << "the backdrop's pixel did not settle";

  HighContrastSwitch contrast;
  if (!contrast.On()) {
    GTEST_SKIP() << "this system cannot switch high contrast on "
                    "(SystemParametersInfo error "
                 << contrast.error()
                 << "; Wine 8 has no high contrast and answers 1439)";
  }
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  EXPECT_TRUE(PollUntil(30000, [&] {
    return band() == window && ground() == window;
  })) << std::hex << "band " << band() << ", backdrop " << ground()
      << ", window colour " << window;

  ASSERT_TRUE(contrast.Off());
  EXPECT_TRUE(PollUntil(30000, [&] {
    return band() == bandBefore && ground() == groundBefore;
  })) << "the vendor's colours did not come back";
}

}  // namespace
