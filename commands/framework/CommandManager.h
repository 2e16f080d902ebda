#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"

#include "core/tqge/TqGePnt2d.h"

#include <QPoint>
#include <QString>

#include <list>
#include <memory>

class Draw2dDocument;
class Draw2dView;
class NotifyInfoBase;

namespace QK2Command {
class CommandBase;
struct CommandInfo;
}  // namespace QK2Command

// The one command dispatcher of the program. It runs commands on a stack,
// routes view input to them and keeps their parameter histories. This is its
// life-cycle frame: what the application object needs at start and exit.
class CommandManager {
public:
    CommandManager();
    virtual ~CommandManager();

    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;

    // Application exit: cancels the running commands, drops the marquee,
    // saves the parameter histories and deletes the cached commands. Runs
    // while the views and the core's graphics are still alive, because a
    // cancelled command may still restore its view.
    void Terminate();
    bool IsTerminated() const { return m_terminated; }

    // The core document the commands work on; null when none is bound.
    Draw2dDocument* GetDocument() const { return m_document; }
    void SetDocument(Draw2dDocument* document);
    // The drawing view the commands work in; null when none is bound.
    Draw2dView* GetView() const { return m_view; }
    void SetView(Draw2dView* view);

    // The cursor over the bound view, in client pixels; the world and local
    // points follow from the view (local: its drawing through its layout).
    void SetCursorPoint(const QPoint& client, int keyFlags);
    const TqGePnt2d& GetCursorWorldPoint() const { return m_cursorWorldPoint; }
    const TqGePnt2d& GetCursorLocalPoint() const { return m_cursorLocalPoint; }
    // The local cursor point measured from the active drawing's user origin;
    // (DBL_MAX, DBL_MAX) while no cursor point is known.
    TqGePnt2d GetCursorPointFromUserOrigin() const;

    // Pointer and key input of the bound view (client pixels). The running
    // command and the idle selection take it as they arrive; the cursor
    // points follow every one.
    void OnLButtonDown(unsigned keyFlags, const QPoint& client);
    void OnLButtonUp(unsigned keyFlags, const QPoint& client);
    void OnLButtonDblClk(unsigned keyFlags, const QPoint& client);
    void OnRButtonDown(unsigned keyFlags, const QPoint& client);
    void OnMButtonDown(unsigned keyFlags, const QPoint& client);
    void OnMButtonUp(unsigned keyFlags, const QPoint& client);
    void OnMouseMove(unsigned keyFlags, const QPoint& client);
    // Page Up and Page Down zoom about the view centre, the arrows pan by 30
    // pixels; Enter, Esc and Backspace go to their handlers. Always 1.
    int OnKeyDown(int key, int repeatCount, unsigned flags);
    int OnEnterKey();
    void OnEscape();
    void OnBackspace();
    // The bound view's zoom and pan; 0 when the view did not change.
    int ZoomIn(double factor);
    int ZoomOut(double factor);
    int ZoomInAt(double factor, const QPoint& client);
    int ZoomOutAt(double factor, const QPoint& client);
    int PanView(int dx, int dy);

    // A change record of the bound document, for the running commands.
    void OnDocumentNotify(NotifyInfoBase* info);

    // ---- the command registry
    // The entry of an identifier (exact, case-sensitive); null when none.
    static const QK2Command::CommandInfo* FindCommandInfo(const QString& identifier);
    // Empty for an id that is not registered.
    static QString GetCommandIdentifier(unsigned commandId);
    // -1 for an identifier that is not registered.
    static int GetCommandId(const QString& identifier);
    // Loaded afresh on every call; empty for an id that is not registered.
    QString GetCommandDisplayName(unsigned commandId) const;
    // A new, uninitialised command of the identifier's class, bound to this
    // manager; null for an identifier that is not registered.
    std::unique_ptr<QK2Command::CommandBase> CreateCommand(const QString& identifier);
    // The cached command of an identifier, created and initialised on first
    // use; null for an identifier that is not registered.
    QK2Command::CommandBase* GetOrCreateCommand(const QString& identifier);

    // Whether commands load and save their remembered parameters (the
    // user's option).
    bool IsCommandParameterSaveEnabled() const { return m_parameterSaveEnabled; }
    void SetCommandParameterSaveEnabled(bool enabled) { m_parameterSaveEnabled = enabled; }
    // Makes parameter index of the command current and chooses its view-
    // input parameter; the index, or -1 when it is out of range.
    int SetCurrentParameter(int index, QK2Command::CommandBase* command);

    // Starts the command of a menu or toolbar id; false when none started.
    bool StartCommandById(unsigned commandId);
    // Starts it on top of the running command, which resumes afterwards.
    bool StartNestedCommandById(unsigned commandId);

    // The selection marquee in world coordinates.
    void AddMarqueePoint(const TqGePnt2d& point);
    void ClearMarquee();
    // Clears it only while a marquee is being drawn.
    void ClearMarqueePoints();
    bool IsMarqueeActive() const { return m_marqueeActive; }
    const TqArrayOfGePnt2d& GetMarqueePoints() const { return m_marqueePoints; }

private:
    Draw2dDocument* m_document = nullptr;
    Draw2dView* m_view = nullptr;
    QPoint m_cursorClientPoint;
    int m_cursorKeyFlags = 0;
    bool m_cursorKnown = false;
    TqGePnt2d m_cursorWorldPoint;
    TqGePnt2d m_cursorLocalPoint;
    TqArrayOfGePnt2d m_marqueePoints;
    bool m_marqueeActive = false;
    bool m_terminated = false;
    bool m_parameterSaveEnabled = false;
    // Every command created so far, newest first; owned.
    std::list<std::unique_ptr<QK2Command::CommandBase>> m_commandCache;
};
