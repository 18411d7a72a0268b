// The camera menu (resource 500): the camera commands grouped by kind of
// camera, for applications that build their camera menus from it. The item
// texts are short internal labels; what the user reads are the commands'
// string resources.
#include "tables.h"

namespace tarn::res {
namespace {

using Item = plat::MenuItemResource;

// Menu data is built in three layers: item arrays pair a command id with a label, Popup wraps each
// array with its title and length, and kMenus publishes the popups as one menu. The eight camera
// popups share the ids 50000 to 50004 and 50012, so an id names a command and not a single item;
// looking one up by id alone can't tell which popup it came from.
const Item kOrthographic[] = {{50000, "ortho_trans"}, {50001, "ortho_zoom"},  {50012, "ortho camera on left"},
                              {50002, "ortho reset"}, {50003, "ortho grid"},  {50004, "ortho camera"}};
const Item kIso[] = {{50000, "iso_trans"}, {50001, "iso_zoom"},  {50012, "iso camera on left"},
                     {50002, "iso reset"}, {50003, "iso grid"},  {50004, "iso camera"}};
// Besides the shared commands this has both 50005 and 50006; the other camera popups have at most
// one of the two.
const Item kOrthoGeneral[] = {{50000, "orth_gen_trans"}, {50001, "orth_gen_zoom"},  {50005, "orth_gen rotate"},
                              {50006, "orth_gen orbit"}, {50012, "orth_gen camera on left"},
                              {50002, "orth_gen reset"}, {50003, "orth_gen grid"}, {50004, "orth_gen camera"}};
const Item kAxon[] = {{50000, "axon_trans"},         {50001, "axon_zoom"},  {50005, "axon rotate"},
                      {50012, "axon camera on left"}, {50002, "axon reset"}, {50003, "axon grid"},
                      {50004, "axon camera"}};
const Item kOblique[] = {{50000, "obl_trans"},         {50001, "obl_zoom"},  {50005, "obl rotate"},
                         {50012, "obl camera on left"}, {50002, "obl reset"}, {50003, "obl grid"},
                         {50004, "obl camera"}};
const Item kCabinet[] = {{50000, "cab_trans"},         {50001, "cab_zoom"},  {50005, "cab rotate"},
                         {50012, "cab camera on left"}, {50002, "cab reset"}, {50003, "cab grid"},
                         {50004, "cab camera"}};
const Item kLook[] = {{50000, "persp trans"},          {50001, "persp zoom"},  {50006, "persp orbit"},
                      {50007, "persp approach"},       {50012, "persp camera on left"},
                      {50002, "persp reset"},          {50003, "persp grid"},  {50004, "persp camera"}};
// The only popup with 50008 to 50010, which stand here in place of 50005 and 50006.
const Item kWalk[] = {{50000, "walk trans"},  {50001, "walk zoom"},  {50008, "walk turn"},
                      {50009, "walk walk"},   {50010, "walk aim"},   {50012, "walk camera on left"},
                      {50002, "walk reset"},  {50003, "walk grid"},  {50004, "walk camera"}};
// These ids and those of kRenderEnv occur once in the whole menu.
const Item kMisc[] = {{50011, "projection pane"}, {50013, "view kind pane"}, {50014, "misc 50014"},
                      {50015, "copy special"},    {50016, "save special"},   {50022, "update rate"}};
const Item kRenderEnv[] = {{50017, "rend_env 50017"}, {50018, "rend_env 50018"}, {50019, "rend_env 50019"},
                           {50020, "rend_env 50020"}, {50021, "rend_env 50021"}};

// N is deduced from the array, so the count can't drift from the items: kIso gives 6. Only a
// pointer is stored, so the array must outlive the record.
template <std::size_t N>
constexpr plat::MenuPopupResource Popup(const char* text, const Item (&items)[N]) {
  return {text, items, N};
}

// A popup carries a title but no id, so code that picks one has just its position or title to go
// by; reordering or renaming can change what it finds.
const plat::MenuPopupResource kCameraPopups[] = {
    Popup("orthographic", kOrthographic), Popup("iso", kIso),       Popup("orth_gen", kOrthoGeneral),
    Popup("axon", kAxon),                 Popup("obl", kOblique),   Popup("cab", kCabinet),
    Popup("look", kLook),                 Popup("walk", kWalk),     Popup("misc_trash", kMisc),
    Popup("rend_env", kRenderEnv)};

}  // namespace

const plat::MenuResource kMenus[] = {{500, kCameraPopups, std::size(kCameraPopups)}};
const std::size_t kMenuCount = std::size(kMenus);

}  // namespace tarn::res
