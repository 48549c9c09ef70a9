#include "include/appinterface.h"

namespace {
TbxAppInterface g_interface = {};
}

const TbxAppInterface* TbxApplicationInterface()
{
    return &g_interface;
}

Boolean TbxAskQuit()
{
    return g_interface.quit ? g_interface.quit(0) : 1;
}

void TbxTellActivation(SInt16 code)
{
    if (g_interface.activation)
        g_interface.activation(code);
}

extern "C" void TBXAPI SetApplicationInterface(
    FileKindProcPtr p0, TabWidthProcPtr p1, WindowIconProcPtr p2, QuitProcPtr p3, PaletteWindowProcPtr p4,
    DrawWindowNowProcPtr p5, LiveResizeProcPtr p6, MaxTrackProcPtr p7, ZoomSizeProcPtr p8, ActivationProcPtr p9,
    MenuHelpProcPtr p10, RegisterServerProcPtr p11, MessageHookProcPtr p12, MenuShortcutProcPtr p13,
    KeyFilterProcPtr p14, ModalStateProcPtr p15, ToolbarImagesProcPtr p16, SubmenuParentProcPtr p17,
    CommandToMenuProcPtr p18, CommandTranslateProcPtr p19, StoredButtonToCommandProcPtr p20,
    CommandToStoredButtonProcPtr p21)
{
    g_interface = {p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15, p16, p17, p18, p19, p20, p21};
}

extern "C" int TBXAPI MapCommandIDToMenuPos(SInt32 command, SInt16* menuId, SInt16* item, Boolean translate)
{
    SInt32 menu = 0, position = 0;
    int result = 0;
    if (translate && command > 0)
        command = g_interface.commandTranslate ? g_interface.commandTranslate(command) : 0;
    if (command > 0 && g_interface.commandToMenu)
        result = g_interface.commandToMenu(command, &menu, &position);
    if (menuId)
        *menuId = static_cast<SInt16>(menu);
    if (item)
        *item = static_cast<SInt16>(position);
    return result;
}
