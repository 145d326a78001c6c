// The program's own texts, as code page 932 bytes.
#pragma once

namespace texts {

constexpr char kWindowClass[] = "CWindow";
constexpr char kCaption[] = "Quorvane";

// ファイル（&F）, 開く（&O）, 終了（&X）: full-width parentheses around the access key.
constexpr char kFileMenu[] = "\x83\x74\x83\x40\x83\x43\x83\x8b\x81\x69&F\x81\x6a";
constexpr char kOpenItem[] = "\x8a\x4a\x82\xad\x81\x69&O\x81\x6a";
constexpr char kExitItem[] = "\x8f\x49\x97\xb9\x81\x69&X\x81\x6a";

// 開く: the open dialog's title.
constexpr char kOpenTitle[] = "\x8a\x4a\x82\xad";

// The dialog's filters: pairs of display text and pattern, each NUL-terminated,
// closed by an empty string (the literal's own NUL).
// データファイル(*.tsv) -> *.tsv; すべてのファイル(*.*) -> *.*
constexpr char kOpenFilter[] =
    "\x83\x66\x81\x5b\x83\x5e\x83\x74\x83\x40\x83\x43\x83\x8b(*.tsv)\0*.tsv\0"
    "\x82\xb7\x82\xd7\x82\xc4\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b(*.*)\0*.*\0";

}  // namespace texts
