// Text input: the line tokenizer and the line reader for archives, with their
// overflow messages.
#include "tarn/scp3d.h"

#include "plat/archive.h"
#include "plat/debug.h"
#include "plat/msgbox.h"
#include "tarn/scp3d_resource.h"

namespace {

bool EndsLine(char c) { return c == '\0' || c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void ShowOverflow(UINT id) {
  CString text;
  text.LoadString(id);
  AfxMessageBox(text, MB_OK);
}

}  // namespace

int S3dParse(char* line, char** tokens, int max) {
  ASSERT(line != nullptr && tokens != nullptr && max >= 1);
  if (!line || !tokens || max < 1) return 0;
  if (line[0] == '#') return 0;
  int count = 0;
  char* p = line;
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (EndsLine(*p)) return count;
    if (count == max) {
      ShowOverflow(IDS_S3D_TOKENS_EXCEEDED);
      return max;
    }
    if (*p == '"') {
      // Runs to the closing quote; an unclosed one runs to the end of the line.
      tokens[count++] = ++p;
      while (*p != '"' && !EndsLine(*p)) ++p;
      if (*p != '"') {
        *p = '\0';
        return count;
      }
      *p++ = '\0';
      // The character after the closing quote is skipped, whatever it is.
      if (EndsLine(*p)) return count;
      ++p;
      continue;
    }
    tokens[count++] = p;
    while (!IsBlank(*p) && !EndsLine(*p)) ++p;
    const bool last = EndsLine(*p);
    *p = '\0';
    if (last) return count;
    ++p;
  }
}

BOOL S3dGetString(CArchive& ar, char* buffer, int size) {
  ASSERT(buffer != nullptr && size >= 1);
  ASSERT(ar.IsLoading());
  if (!buffer || size < 1) return FALSE;
  int stored = 0;
  buffer[0] = '\0';
  if (!ar.IsLoading()) return FALSE;
  try {
    for (;;) {
      char c = '\0';
      if (ar.Read(&c, 1) != 1) break;  // the end of the data
      if (c == '\n') {
        buffer[stored] = '\0';
        return TRUE;
      }
      if (c == '\r') continue;
      if (stored == size - 1) {
        // No room for the character and the terminator: it stays unread.
        buffer[stored] = '\0';
        ar.SeekTo(ar.Tell() - 1);
        ShowOverflow(IDS_S3D_LINE_EXCEEDED);
        return FALSE;
      }
      buffer[stored++] = c;
    }
  } catch (const CArchiveException&) {
  } catch (const CFileException&) {
  }
  buffer[stored] = '\0';
  return FALSE;
}
