// CCmdTarget: the base of every object that receives commands or is driven
// through automation (windows, documents, scene objects).
#pragma once

#include "plat/object.h"

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget();
  ~CCmdTarget() override;

  // Routes a command to this target; TRUE when it was handled.
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);
};
