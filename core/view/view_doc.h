// The view's document reached through its kind: CTarnView::WithDocument
// runs a call on the CTarnDoc or the CTarnOleServerDoc that the view shows
// (both have the same hooks). Private to the view's sources.
#pragma once

#include "tarn/document.h"
#include "tarn/ole_srvr.h"
#include "tarn/view.h"

template <class F>
bool CTarnView::WithDocument(F&& f) const {
  if (CTarnDoc* doc = TarnDoc()) {
    f(*doc);
    return true;
  }
  if (CTarnOleServerDoc* doc = OleDoc()) {
    f(*doc);
    return true;
  }
  return false;
}
