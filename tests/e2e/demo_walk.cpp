// Walks a product folder's setup from the first page to the final page under
// Xvfb, saving a screenshot of every page and message box, for scripts/demo.
//   demo_walk.exe PRODUCT_FOLDER SHOT_FOLDER
#include <stdio.h>

#include "driver.h"

static const char* shotFolder;
static int shotNumber;

// Writes the whole screen as a 24-bit BMP; scripts/demo turns it into PNG.
static void SaveScreen(const char* name) {
  int width = GetSystemMetrics(SM_CXSCREEN);
  int height = GetSystemMetrics(SM_CYSCREEN);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = NULL;
  HDC screen = GetDC(NULL);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  DWORD stride = ((DWORD)width * 3 + 3) & ~3u;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
  file.bfSize = file.bfOffBits + stride * height;
  char path[MAX_PATH];
  wsprintfA(path, "%s\\%02d-%s.bmp", shotFolder, ++shotNumber, name);
  FILE* out = fopen(path, "wb");
  if (out != NULL) {
    fwrite(&file, sizeof(file), 1, out);
    fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out);
    fwrite(bits, stride, height, out);
    fclose(out);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(NULL, screen);
}

static HWND Expect(HWND window, const char* what) {
  if (window == NULL) printf("demo walk: %s did not appear\n", what);
  return window;
}

// Lets the page paint its header band before the picture is taken.
static void Settle(HWND window) {
  WaitIdle(window);
  Sleep(300);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    printf("usage: demo_walk PRODUCT_FOLDER SHOT_FOLDER\n");
    return 2;
  }
  shotFolder = argv[2];
  SetupRun run;
  if (!StartSetup(&run, argv[1])) {
    printf("demo walk: setup.exe did not start\n");
    return 1;
  }
  int ok = 0;
  HWND page;
  HWND box;
  if (!Expect(WaitForBackdrop(&run), "the backdrop")) goto done;
  if (!Expect(page = WaitForPage(&run, 102), "the information page")) goto done;
  Settle(page);
  SaveScreen("information");
  ClickControl(page, IDOK);

  if (!Expect(page = WaitForPage(&run, 103), "the agreement page")) goto done;
  Settle(page);
  SaveScreen("agreement");
  ClickControl(page, 1004);
  Settle(page);
  SaveScreen("agreement-ticked");
  ClickControl(page, IDOK);

  if (!Expect(page = WaitForPage(&run, 105), "the selection page")) goto done;
  Settle(page);
  SaveScreen("selection");
  // Show the two questions the wizard can ask: clear every box and press
  // Next, then Cancel and answer No.
  for (int id = 1005; id <= 1009; ++id) {
    if (ControlVisible(page, id) && ControlChecked(page, id)) ClickControl(page, id);
  }
  PostCommand(page, IDOK);
  if (!Expect(box = WaitForMessageBox(&run, "Selection Required"), "Selection Required")) goto done;
  Settle(box);
  SaveScreen("selection-required");
  AnswerMessageBox(box, IDOK);
  if (!Expect(page = WaitForPage(&run, 105), "the selection page again")) goto done;
  ClickControl(page, IDCANCEL);
  if (!Expect(box = WaitForMessageBox(&run, "Installation Cancelled"), "the cancel question")) goto done;
  Settle(box);
  SaveScreen("cancel-question");
  AnswerMessageBox(box, IDNO);
  if (!Expect(page = WaitForPage(&run, 105), "the selection page again")) goto done;
  for (int id = 1005; id <= 1009; ++id) {
    if (ControlVisible(page, id) && !ControlChecked(page, id)) ClickControl(page, id);
  }
  ClickControl(page, IDOK);

  if (!Expect(page = WaitForPage(&run, 106), "the confirmation page")) goto done;
  Settle(page);
  SaveScreen("confirmation");
  ClickControl(page, IDOK);

  if (!Expect(page = WaitForPage(&run, 104, 120000), "the final page")) goto done;
  Settle(page);
  SaveScreen("final");
  ClickControl(page, IDCANCEL);
  ok = WaitForExit(&run);
  printf("demo walk: setup ended with exit code %lu\n", run.exitCode);
done:
  EndSetup(&run);
  return ok ? 0 : 1;
}
