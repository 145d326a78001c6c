// CCanvas: an off-screen surface of 32-bit pixels in a top-down DIB section
// that stays selected into a memory DC, so the same pixels can be drawn with
// GDI calls and read or written directly as memory.
//
// Pixels are Color values 0x00RRGGBB: in memory the bytes blue, green, red
// and a fourth byte that is no colour channel. Drawing, Clear, SetColor,
// GetColor and the transparent key ignore the fourth byte and produce it as
// 0; only GetRawPixel, SetRawPixel, the channel setters (which keep it) and
// the fill of Create carry it through.
//
// Two row conventions:
// - DrawLine, DrawFrame, FillBox and PutText take y growing upwards from the
//   bottom row: y = 0 is memory row height - 1.
// - Every other operation, PaintTo and PaintToCanvas included, takes y as the
//   memory row: y = 0 is the top row.
// A line includes its start point and leaves out its end point; a box covers
// both of its rows and the columns from x1 up to but not including x2.
#pragma once

#include <cstdint>

#include "win32/win32.h"

typedef uint32_t Color;

// Format codes of the two in-memory loaders.
constexpr int FORMAT_BMP_IMAGE = 384;  // a whole BMP file image, headers included
constexpr int FORMAT_RAW_BGR24 = 257;  // bare bottom-up 24-bit rows of the current size

class CCanvas {
 public:
  // A 128 x 128 surface of zero pixels, no key, black background.
  CCanvas();
  CCanvas(const CCanvas&) = delete;
  CCanvas& operator=(const CCanvas&) = delete;

  // The order of the virtual operations is part of the class's contract.
  virtual ~CCanvas();
  virtual bool LoadBmpImage(const void* data, int format);
  virtual bool LoadFromBitmap(HBITMAP bitmap);
  // Makes this canvas an exact copy of other: its size, every pixel with all
  // 32 bits, its transparent key, its background colour and its created flag.
  // False, with this canvas unchanged, when other is null, has no surface or
  // the new surface cannot be made. Copying from itself changes nothing.
  virtual bool CopyFrom(const CCanvas* other);
  virtual bool LoadRawPixels(const void* data, int format);
  virtual bool Create(int width, int height, Color fill);
  virtual int Clear();
  virtual bool LoadFile(const char* path);
  virtual bool SaveFile(const char* path) const;
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  virtual const BITMAPINFO* GetBitmapInfo() const;
  virtual HDC GetDeviceContext() const;
  virtual HDC GetMemoryDC() const;
  virtual Color GetColor(int x, int y) const;
  virtual COLORREF GetPlatformColor(int x, int y) const;
  virtual uint32_t GetRawPixel(int x, int y) const;
  virtual uint8_t GetRed(int x, int y) const;
  virtual uint8_t GetGreen(int x, int y) const;
  virtual uint8_t GetBlue(int x, int y) const;
  virtual bool IsTransparent(int x, int y) const;
  virtual bool PutBlock24(int x, int y, int width, int height, const void* rows);
  virtual bool SetColor(int x, int y, Color c);
  virtual bool SetRawPixel(int x, int y, uint32_t value);
  virtual bool SetRed(int x, int y, int value);
  virtual bool SetGreen(int x, int y, int value);
  virtual bool SetBlue(int x, int y, int value);
  virtual bool AddRed(int x, int y, int delta);
  virtual bool AddGreen(int x, int y, int delta);
  virtual bool AddBlue(int x, int y, int delta);
  virtual bool ScaleRed(int x, int y, double factor);
  virtual bool ScaleGreen(int x, int y, double factor);
  virtual bool ScaleBlue(int x, int y, double factor);
  virtual bool BlendColor(int x, int y, Color target, double amount);
  virtual int32_t GetKeyColor() const;
  virtual bool SetKeyColor(int32_t key);
  // The pixel memory belongs to the DIB section, so a row pointer may be
  // written through even from a const canvas.
  virtual uint32_t* GetScanLine(int row) const;
  virtual uint32_t* GetRowPixels(int row) const;
  // Without a key, the same block transfer as PaintTo into the target's
  // memory DC. With a key, this canvas's pixels are clipped to the target and
  // every pixel whose colour is not the key is stored into the target's rows
  // as a Color (fourth byte 0); the target's pixels under key-coloured pixels
  // keep what they had. Painting a canvas onto itself reads every source
  // pixel before it can be overwritten.
  virtual bool PaintToCanvas(CCanvas* target, int x, int y) const;
  virtual bool PaintTo(HDC dc, int x, int y) const;
  // False for equal end points, and when no pen can be made for the colour:
  // then nothing is drawn.
  virtual bool DrawLine(int x1, int y1, int x2, int y2, Color c);
  virtual bool DrawFrame(int x1, int y1, int x2, int y2, Color c);
  virtual bool FillBox(int x1, int y1, int x2, int y2, Color c);
  virtual bool PutText(int x, int y, const char* text, Color c);
  virtual HBITMAP GetBitmap() const;

  // When no brush can be made for the new colour, the old colour stays.
  void SetBackColor(Color c);
  void SetBackPlatformColor(COLORREF c);
  bool IsCreated() const;
  // 0x00RRGGBB to the platform's 0x00BBGGRR; the fourth byte is dropped.
  static COLORREF ToPlatformColor(Color c);

 private:
  bool IsInside(int x, int y) const;
  // True for a canvas of exactly this class, whose pixel operations are
  // known; bulk transfers then reach the pixel memory directly, with the
  // same result as going through the interface.
  bool HasOwnPixelOperations() const;
  void ReleaseSurface();
  // Replaces the background brush by one already made in colour c.
  void TakeBackBrush(HBRUSH brush, COLORREF c);

 protected:
  bool m_bCreated = false;
  HBRUSH m_hBackBrush = nullptr;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_keyColor = -1;  // a Color, or -1 for no key
  COLORREF m_backColor = 0;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  HDC m_hMemDC = nullptr;
  BITMAPINFO m_bmi = {};
  uint32_t* m_pPixels = nullptr;  // null exactly while there is no surface
};
