#pragma once

class QMenu;
class QPlainTextEdit;
class QWidget;

// The commands of the frame's Window and Help menus, which a Database
// window's own menus repeat so that both bars behave alike; and
// ArrangeConnected, which a Database window asks for once it has connected
// and been added: the frame arranges the work area for the new window.
enum class FrameCommand {
    NewInstance,
    Sidebar,
    TileHorizontally,
    TileVertically,
    HelpContents,
    HelpIndex,
    HelpShortcuts,
    HelpAbout,
    ArrangeConnected,
};

// What a child window may ask of the program's frame without knowing it. The
// frame implements it and registers itself while it lives; without a frame
// (a window tested alone) frameHost() is nullptr and the window stands alone.
class FrameHost {
public:
    // The frame as a widget: the owner of dialogs placed over it, and the
    // window disabled while a run processes events.
    virtual QWidget* frameWidget() = 0;

    // A Database window's identifier: 1, 2, 3 ... per run, never reused.
    virtual int GetNextID() = 0;

    // Hosts window in the work area as a child window whose frame is named
    // subWindowName, and shows it.
    virtual void addChildWindow(QWidget* window, const char* subWindowName) = 0;

    // Runs one of the shared frame commands, as the frame's own menu item does.
    virtual void runFrameCommand(FrameCommand command) = 0;

    // Whether the sidebar is shown, for the check mark of the Sidebar items.
    virtual bool sidebarVisible() const = 0;

    // Appends the list of the open child windows to a Window menu, replacing
    // the list appended before.
    virtual void updateWindowList(QMenu* menu) = 0;

    // The SQL window's editor, or nullptr while there is none.
    virtual QPlainTextEdit* sqlEditor() const = 0;
    // Gives the focus to the SQL window, when there is one.
    virtual void focusSqlWindow() = 0;

protected:
    ~FrameHost() = default;
};

// The program's frame while it lives, else nullptr.
FrameHost* frameHost();
// The frame registers itself when it loads and nullptr when it unloads.
void setFrameHost(FrameHost* host);
