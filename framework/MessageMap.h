// A small typed message map, after the framework's BEGIN_MESSAGE_MAP macros.
//
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_BN_CLICKED(IDC_GO, &CMyDlg::OnGo)
//       ON_NOTIFY(NM_CLICK, IDC_LIST, &CMyDlg::OnListClick)
//       ON_WM_PAINT()
//       ON_MESSAGE(WM_APP, &CMyDlg::OnWorkerDone)
//   END_MESSAGE_MAP()
#pragma once

#include <windows.h>

// Gives each class a static table of typed handler entries linked to its base class's table. The
// macros build the table inside GetThisMessageMap, and the virtual GetMessageMap leads from an
// object to the table of its own class. A dispatcher calls Find on that table with a kind, id and
// code, then calls the member pointer stored in the entry's slot for that kind. CCmdTarget's empty
// table ends the chain.
class CCmdTarget;

// One handler in a table. The macros fill it by position, so reordering or inserting fields means
// changing each macro's list of nullptr values. Only the slot that suits the kind is set.
struct MessageMapEntry {
    enum Kind { End, Command, Notify, SysCommand, Paint, QueryDragIcon, Message };
    using CommandHandler = void (CCmdTarget::*)();
    using NotifyHandler = void (CCmdTarget::*)(NMHDR*, LRESULT*);
    using SysCommandHandler = void (CCmdTarget::*)(UINT, LPARAM);
    using QueryDragIconHandler = HCURSOR (CCmdTarget::*)();
    using MessageHandler = LRESULT (CCmdTarget::*)(WPARAM, LPARAM);

    // End as the default makes a plain MessageMapEntry{} the terminator that stops Find.
    Kind kind = End;
    // Also holds the message number for entries of kind Message.
    UINT id = 0;    // command or control id
    UINT code = 0;  // notification code
    // Paint handlers use this slot too, as they have the same signature.
    CommandHandler onCommand = nullptr;
    NotifyHandler onNotify = nullptr;
    SysCommandHandler onSysCommand = nullptr;
    QueryDragIconHandler onQueryDragIcon = nullptr;
    MessageHandler onMessage = nullptr;
};

struct MessageMap {
    // A function rather than a pointer to the base map, so the base's table is built when first
    // asked for, whatever the order of static initialization. Null only at the root.
    const MessageMap* (*pfnGetBaseMap)();
    const MessageMapEntry* entries;  // ends with an entry of kind End

    // The first entry of this map or its bases that matches, or null.
    const MessageMapEntry* Find(MessageMapEntry::Kind kind, UINT id = 0, UINT code = 0) const;
};

// Leaves the access at protected, so members declared after it need their own access label.
#define DECLARE_MESSAGE_MAP()                                   \
protected:                                                      \
    static const MessageMap* GetThisMessageMap();               \
    const MessageMap* GetMessageMap() const override;

// Opens the function and the array that END_MESSAGE_MAP closes, so only entry macros may stand
// between them. ThisClass is the name those macros use for the class; it is marked maybe_unused
// because a map may have no entries.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap() {                               \
        using ThisClass [[maybe_unused]] = theClass;                                \
        using TheBaseClass = baseClass;                                             \
        static const MessageMapEntry entries[] = {

// The terminating entry also keeps the array from being empty when a class handles nothing.
#define END_MESSAGE_MAP()                                                           \
            MessageMapEntry{} };                                                    \
        static const MessageMap map{&TheBaseClass::GetThisMessageMap, entries};     \
        return &map;                                                                \
    }

// The inner cast makes the compiler check the handler's signature and accepts one inherited from a
// base. The outer cast stores it as a CCmdTarget member, which is valid to call only on an object
// that really is a ThisClass; the virtual GetMessageMap ensures that.
#define ON_COMMAND(id, memberFxn)                                                   \
    MessageMapEntry{MessageMapEntry::Command, (id), 0,                              \
        static_cast<MessageMapEntry::CommandHandler>(                               \
            static_cast<void (ThisClass::*)()>(memberFxn))},
// BN_CLICKED is 0, the same code as a menu command, so one entry serves a button and a menu item
// that share an id.
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)
// A control's notification that comes as WM_COMMAND with its code (CBN_SELCHANGE, say).
#define ON_CONTROL(code, id, memberFxn)                                             \
    MessageMapEntry{MessageMapEntry::Command, (id), static_cast<UINT>(code),        \
        static_cast<MessageMapEntry::CommandHandler>(                               \
            static_cast<void (ThisClass::*)()>(memberFxn))},
// CBN_SELCHANGE is 1, so this entry stays apart from a plain command with the same id.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)

// The id is the control's, and the code is compared as UINT: NM_CLICK is 0xFFFFFFFE there.
#define ON_NOTIFY(code, id, memberFxn)                                              \
    MessageMapEntry{MessageMapEntry::Notify, (id), static_cast<UINT>(code), nullptr, \
        static_cast<MessageMapEntry::NotifyHandler>(                                \
            static_cast<void (ThisClass::*)(NMHDR*, LRESULT*)>(memberFxn))},

// Id and code stay 0, matching Find's defaults. The handler must be named OnSysCommand.
#define ON_WM_SYSCOMMAND()                                                          \
    MessageMapEntry{MessageMapEntry::SysCommand, 0, 0, nullptr, nullptr,            \
        static_cast<MessageMapEntry::SysCommandHandler>(                            \
            static_cast<void (ThisClass::*)(UINT, LPARAM)>(&ThisClass::OnSysCommand))},

#define ON_WM_PAINT()                                                               \
    MessageMapEntry{MessageMapEntry::Paint, 0, 0,                                   \
        static_cast<MessageMapEntry::CommandHandler>(                               \
            static_cast<void (ThisClass::*)()>(&ThisClass::OnPaint))},

// The handler's HCURSOR result is why this kind has a slot of its own.
#define ON_WM_QUERYDRAGICON()                                                       \
    MessageMapEntry{MessageMapEntry::QueryDragIcon, 0, 0, nullptr, nullptr, nullptr, \
        static_cast<MessageMapEntry::QueryDragIconHandler>(                         \
            static_cast<HCURSOR (ThisClass::*)()>(&ThisClass::OnQueryDragIcon))},

// Any other message, its handler's result given as the dialog's message result.
#define ON_MESSAGE(message, memberFxn)                                              \
    MessageMapEntry{MessageMapEntry::Message, (message), 0, nullptr, nullptr, nullptr, nullptr, \
        static_cast<MessageMapEntry::MessageHandler>(                               \
            static_cast<LRESULT (ThisClass::*)(WPARAM, LPARAM)>(memberFxn))},

// The root of every message map: commands and notifications dispatched through it.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs the handler of a command id; false when the map has none.
    bool OnCmdMsg(UINT nID);

protected:
    static const MessageMap* GetThisMessageMap();
    // Each class that declares a map overrides this, so a call through a CCmdTarget pointer still
    // starts at the object's own class.
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
};
