#include "walk.h"

#include <stdio.h>
#include <stdlib.h>

bool WriteBmp(const char* path, const COLORREF* colours, int width,
              int height) {
  // Rows of a BMP run from the bottom up and are padded to 4 bytes.
  DWORD stride = ((DWORD)width * 3 + 3) & ~3u;
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof(header);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(header);
  file.bfSize = file.bfOffBits + stride * height;
  FILE* out = fopen(path, "wb");
  if (out == NULL) return false;
  bool ok = fwrite(&file, sizeof(file), 1, out) == 1 &&
            fwrite(&header, sizeof(header), 1, out) == 1;
  unsigned char* row = (unsigned char*)calloc(stride, 1);
  for (int y = height - 1; ok && y >= 0; --y) {
    const COLORREF* from = colours + (size_t)y * width;
    for (int x = 0; x < width; ++x) {
      row[x * 3] = GetBValue(from[x]);
      row[x * 3 + 1] = GetGValue(from[x]);
      row[x * 3 + 2] = GetRValue(from[x]);
    }
    ok = fwrite(row, stride, 1, out) == 1;
  }
  free(row);
  return fclose(out) == 0 && ok;
}

ScreenRead ReadWholeScreen(COLORREF* colours, int width, int height,
                           const char* what) {
  ScreenRead read = ReadSettledScreen(0, 0, width, height, colours);
  if (read == kScreenUnsettled) {
    printf("walk: the screen did not settle within %u ms; the picture of %s "
           "is the last read\n",
           (unsigned)kScreenSettleTimeoutMs, what);
  }
  return read;
}

bool SaveScreen(const char* path) {
  int width = GetSystemMetrics(SM_CXSCREEN);
  int height = GetSystemMetrics(SM_CYSCREEN);
  COLORREF* colours = (COLORREF*)malloc((size_t)width * height * sizeof(COLORREF));
  bool ok = colours != NULL &&
            ReadWholeScreen(colours, width, height, path) != kScreenUnreadable &&
            WriteBmp(path, colours, width, height);
  free(colours);
  return ok;
}

// Wine copies a window's painted pixels to the screen when its thread next
// waits for a message; the last WaitIdle has the thread come back to its
// queue once more after its paints, which it finds empty and waits on. That
// is the most the program's side shows: whether the pixels have reached the
// X server before a read of ours is seen only on the screen itself, which
// the picture's read waits to see settled (ReadWholeScreen).
void Settle(HWND window) {
  WaitIdle(window);
  PaintSettled(window);
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner != NULL) PaintSettled(owner);
  WaitIdle(window);
}

HWND AwaitPage(SetupRun* run, int marker, const char* what, DWORD timeoutMs) {
  HWND page = WaitForPage(run, marker, timeoutMs);
  if (page == NULL) printf("walk: %s did not appear\n", what);
  return page;
}

static HWND Visit(SetupRun* run, HWND page, int marker, PageVisit visit,
                  void* context) {
  if (page == NULL || visit == NULL) return page;
  Settle(page);
  return visit(run, page, marker, context);
}

bool WalkToInstall(SetupRun* run, PageVisit visit, void* context) {
  HWND page = AwaitPage(run, IDD_PAGE_INFO, "the information page");
  if ((page = Visit(run, page, IDD_PAGE_INFO, visit, context)) == NULL) {
    return false;
  }
  ClickControl(page, IDOK);

  page = AwaitPage(run, IDD_PAGE_AGREEMENT, "the agreement page");
  if ((page = Visit(run, page, IDD_PAGE_AGREEMENT, visit, context)) == NULL) {
    return false;
  }
  if (!ControlChecked(page, IDC_AGREEMENT_BOX)) ClickControl(page, IDC_AGREEMENT_BOX);
  ClickControl(page, IDOK);

  page = AwaitPage(run, IDD_PAGE_SELECTION, "the selection page");
  if ((page = Visit(run, page, IDD_PAGE_SELECTION, visit, context)) == NULL) {
    return false;
  }
  for (int id : kComponentBoxes) {
    if (ControlVisible(page, id) && !ControlChecked(page, id)) {
      ClickControl(page, id);
    }
  }
  ClickControl(page, IDOK);

  page = AwaitPage(run, IDD_PAGE_CONFIRM, "the confirmation page");
  if ((page = Visit(run, page, IDD_PAGE_CONFIRM, visit, context)) == NULL) {
    return false;
  }
  ClickControl(page, IDOK);
  return true;
}

HWND AwaitFinalPage(SetupRun* run, int* failureBoxes, DWORD timeoutMs,
                    wchar_t* firstBox, int firstBoxSize) {
  *failureBoxes = 0;
  if (firstBox != NULL && firstBoxSize > 0) firstBox[0] = 0;
  HWND page = NULL;
  PollUntil(timeoutMs, [&] {
    page = WaitForPage(run, IDD_PAGE_FINAL, 0);
    if (page != NULL) return true;
    // Any box: a folder's [texts] may caption it in its own language, and
    // during the installation only the failure boxes come.
    HWND box = WaitForMessageBox(run, NULL, 0);
    if (box != NULL) {
      if (*failureBoxes == 0 && firstBox != NULL && firstBoxSize > 0) {
        // "caption: text"
        int length = GetWindowTextW(box, firstBox, firstBoxSize);
        if (length + 2 < firstBoxSize) {
          lstrcpyW(firstBox + length, L": ");
          MessageBoxTextW(box, firstBox + length + 2,
                          firstBoxSize - length - 2);
        }
      }
      ++*failureBoxes;
      AnswerMessageBox(box, IDOK);
      return false;
    }
    return ProcessEnded(run);
  });
  if (page == NULL) printf("walk: the final page did not appear\n");
  return page;
}
