// The open-file dialog: the checks of the parameter block and the outputs
// it receives. The dialog itself is the backend's.
#include "win32/comdlg_internal.h"

#include <sys/stat.h>

#include <cstring>
#include <new>
#include <vector>

#include "win32/backend.h"
#include "win32/cp932.h"
#include "win32/user_internal.h"

namespace w32 {
namespace {

// Room for any path a backend can hand back; what the program accepts is
// bounded by nMaxFile.
constexpr int kChosenPathCapacity = 32768;

// The longest prefix of text no longer than limit bytes that does not end in
// the middle of a double-byte character.
size_t Cp932Prefix(const char* text, size_t length, size_t limit) {
  size_t i = 0;
  while (i < length) {
    const size_t step = cp932::CharLength(text, length, i);
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

bool IsRegularFile(const char* path) {
  struct stat info;
  return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ParseFilters(const char* filters) {
  std::vector<std::pair<std::string, std::string>> parsed;
  if (filters == nullptr) return parsed;
  try {
    const char* p = filters;
    while (*p != '\0') {
      std::string display = p;
      p += display.size() + 1;
      if (*p == '\0') break;
      std::string patterns = p;
      p += patterns.size() + 1;
      parsed.emplace_back(std::move(display), std::move(patterns));
    }
  } catch (const std::bad_alloc&) {
    parsed.clear();
  }
  return parsed;
}

std::string InitialFileName(const OPENFILENAMEA& ofn) {
  if (ofn.lpstrFile == nullptr) return std::string();
  const void* end = std::memchr(ofn.lpstrFile, '\0', ofn.nMaxFile);
  size_t length = end != nullptr
                      ? static_cast<size_t>(static_cast<const char*>(end) - ofn.lpstrFile)
                      : ofn.nMaxFile;
  try {
    return std::string(ofn.lpstrFile, length);
  } catch (const std::bad_alloc&) {
    return std::string();
  }
}

}  // namespace w32

using namespace w32;

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn) {
  if (lpofn == nullptr) return FALSE;
  if (lpofn->lStructSize != OPENFILENAME_SIZE_VERSION_400A &&
      lpofn->lStructSize != sizeof(OPENFILENAMEA)) {
    return FALSE;
  }
  if (lpofn->lpstrFile == nullptr || lpofn->nMaxFile == 0) return FALSE;
  HWND owner = lpofn->hwndOwner;
  if (owner != nullptr && !IsWindow(owner)) return FALSE;

  std::vector<char> chosen;
  try {
    chosen.assign(kChosenPathCapacity, '\0');
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  Backend* backend = CurrentBackend();
  if (backend == nullptr) return FALSE;
  BeginModal(owner);
  bool ok = backend->ChooseOpenFile(*lpofn, chosen.data(), kChosenPathCapacity);
  DWORD filterIndex = ok ? backend->ChosenFilterIndex() : 0;
  EndModal(owner);
  if (!ok) return FALSE;

  chosen.back() = '\0';
  const char* path = chosen.data();
  size_t length = std::strlen(path);
  if (length == 0) return FALSE;
  if ((lpofn->Flags & OFN_FILEMUSTEXIST) && !IsRegularFile(path)) return FALSE;
  // A path that does not fit fails the call and leaves the caller's buffer
  // as it was, so the path chosen last time stays there for the next dialog.
  if (length + 1 > lpofn->nMaxFile) return FALSE;

  std::memcpy(lpofn->lpstrFile, path, length + 1);
  const char* slash = std::strrchr(path, '/');
  size_t nameOffset = slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
  const char* name = path + nameOffset;
  const char* dot = std::strrchr(name, '.');
  lpofn->nFileOffset = static_cast<WORD>(nameOffset);
  // Without an extension the offset is that of the terminating NUL; a name
  // ending in "." has none and gives 0.
  if (dot == nullptr) {
    lpofn->nFileExtension = static_cast<WORD>(length);
  } else if (dot[1] == '\0') {
    lpofn->nFileExtension = 0;
  } else {
    lpofn->nFileExtension = static_cast<WORD>(dot + 1 - path);
  }

  if (lpofn->lpstrFileTitle != nullptr && lpofn->nMaxFileTitle > 0) {
    size_t nameLength = length - nameOffset;
    size_t kept = Cp932Prefix(name, nameLength, lpofn->nMaxFileTitle - 1);
    std::memcpy(lpofn->lpstrFileTitle, name, kept);
    lpofn->lpstrFileTitle[kept] = '\0';
  }
  if (filterIndex != 0) lpofn->nFilterIndex = filterIndex;
  backend->OpenFileDelivered();
  return TRUE;
}
