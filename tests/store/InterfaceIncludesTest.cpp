// The store's interface stands without the window framework: once it is included alone,
// the framework's classes are at most declared, never defined.
#include "store/ISessionMgr.h"

class CString;
class CWnd;
class CDialog;
class CWinApp;

namespace {
template <class T>
concept Defined = requires { sizeof(T); };
}  // namespace

static_assert(!Defined<CString>, "store/ISessionMgr.h pulls in framework/CString.h");
static_assert(!Defined<CWnd>, "store/ISessionMgr.h pulls in framework/CWnd.h");
static_assert(!Defined<CDialog>, "store/ISessionMgr.h pulls in framework/CDialog.h");
static_assert(!Defined<CWinApp>, "store/ISessionMgr.h pulls in framework/CWinApp.h");
