/*
 * Builds the main window: it ties the controls to their members, connects to the session store,
 * puts the texts in the chosen language and shows the state without an open file. OnInitDialog
 * runs these steps in an order they depend on, since texts need the language module and the
 * controls, and menu items must exist before they are renamed. The store connection is kept in the
 * global g_pSessionMgr, not in the window. SetLocalizedTexts replaces what is there and can run
 * again, but it also empties the session list.
 */
#include "shell/CFUtilityDlg.h"

#include "res/resource.h"
#include "shell/CFUtilityApp.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"
#include "shell/SessionListColumns.h"

#include <ole2.h>

#include <iterator>

// A click and a change of item share one handler, so a selection made with the keyboard is noticed
// too. One action with the mouse can therefore call it more than once.
BEGIN_MESSAGE_MAP(CCFUtilityDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_OPEN_BUTTON, &CCFUtilityDlg::OnOpenButton)
    ON_BN_CLICKED(IDC_FIND_BUTTON, &CCFUtilityDlg::OnFindButton)
    ON_BN_CLICKED(IDC_DELETE_ALL_BUTTON, &CCFUtilityDlg::OnDeleteAllButton)
    ON_NOTIFY(NM_CLICK, IDC_SESSION_LIST, &CCFUtilityDlg::OnSessionListChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_SESSION_LIST, &CCFUtilityDlg::OnSessionListChanged)
    ON_BN_CLICKED(IDC_CREATE_BUTTON, &CCFUtilityDlg::OnCreateButton)
    ON_BN_CLICKED(IDC_LANGUAGE_BUTTON, &CCFUtilityDlg::OnSelectLanguage)
    ON_BN_CLICKED(IDC_EXPORT_BUTTON, &CCFUtilityDlg::OnExport)
    ON_MESSAGE(WM_INITMENU, &CCFUtilityDlg::OnInitMenu)
    ON_MESSAGE(WM_CONTEXTMENU, &CCFUtilityDlg::OnContextMenu)
END_MESSAGE_MAP()

CCFUtilityDlg::CCFUtilityDlg(CWnd* pParent)
    : CDialog(IDD_MAIN, pParent), m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_APPICON))) {}

// Until this has run, the control members have no window behind them, so nothing may show, hide or
// fill them earlier.
void CCFUtilityDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INSTRUCTIONS_TEXT, m_stInstructions);
    DDX_Control(pDX, IDC_WELCOME_TEXT, m_stWelcome);
    DDX_Control(pDX, IDC_PICTURE, m_stPicture);
    DDX_Control(pDX, IDC_LANGUAGE_BUTTON, m_btnLanguage);
    DDX_Control(pDX, IDC_CREATE_BUTTON, m_btnCreate);
    DDX_Control(pDX, IDC_CHANNEL_B_LIST, m_lcChannelB);
    DDX_Control(pDX, IDC_CHANNEL_B_LABEL, m_stChannelBLabel);
    DDX_Control(pDX, IDC_CHANNEL_A_LABEL, m_stChannelALabel);
    DDX_Control(pDX, IDC_EXPORT_BUTTON, m_btnExport);
    DDX_Control(pDX, IDC_CHANNEL_A_LIST, m_lcChannelA);
    DDX_Control(pDX, IDC_SCRIPT_LABEL, m_stScriptLabel);
    DDX_Control(pDX, IDC_SCRIPT_LIST, m_lcScript);
    DDX_Control(pDX, IDC_SESSION_TITLE, m_stSessionTitle);
    DDX_Control(pDX, IDC_MEMORY_TEXT, m_stMemoryText);
    DDX_Control(pDX, IDC_MEMORY_BAR, m_pcMemoryBar);
    DDX_Control(pDX, IDC_DELETE_ALL_BUTTON, m_btnDeleteAll);
    DDX_Control(pDX, IDC_SESSION_COUNT, m_stSessionCount);
    DDX_Control(pDX, IDC_FIND_PROMPT, m_stFindPrompt);
    DDX_Control(pDX, IDC_FIND_BUTTON, m_btnFind);
    DDX_Control(pDX, IDC_SESSION_LIST, m_lcSessions);
    DDX_Control(pDX, IDC_SESSION_COUNT_LABEL, m_stSessionCountLabel);
    DDX_Control(pDX, IDC_FILE_NAME, m_stFileName);
    DDX_Control(pDX, IDC_OPEN_BUTTON, m_btnOpen);
    // IDOK has no entry in the message map above, so a click on this button is left to the base
    // dialog.
    DDX_Control(pDX, IDOK, m_btnExit);
}

BOOL CCFUtilityDlg::OnInitDialog() {
    // The base class comes first because it ties the controls to their members through
    // DoDataExchange.
    CDialog::OnInitDialog();
    // The language must be loaded before SetLocalizedTexts looks up its strings.
    LoadLanguageModule();

    // The About item is always English: it comes from the program's own table.
    if (HMENU hSysMenu = GetSystemMenu(FALSE)) {
        CString strAbout;
        strAbout.LoadString(IDS_ABOUTBOX);
        // If the text is missing, the separator is left out together with the item.
        if (!strAbout.IsEmpty()) {
            ::AppendMenuA(hSysMenu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuA(hSysMenu, MF_STRING, IDM_ABOUTBOX, strAbout);
        }
    }
    // These items must be in the menu before SetLocalizedTexts, which finds them by command id and
    // cannot add one that is absent.
    AddArchiveMenuItem();
    AddHistoryMenuItem();
    AddRecoverMenuItem();
    // TRUE sets the large icon, FALSE the small one in the caption.
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    ConnectSessionStore();
    SetLocalizedTexts();
    EnterNoFileState();
    m_bFileOpen = false;
    m_pcMemoryBar.SetRange(0, 100);
    ShowSessionDetails(0);
    // TRUE lets Windows give the focus to the first control.
    return TRUE;
}

// Each failure is shown in a message box and then start-up goes on, so the window can open without
// a usable store. COM being already initialised in the same mode is no failure, as FAILED lets
// S_FALSE pass.
void CCFUtilityDlg::ConnectSessionStore() {
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        MessageBox("CoInitializeEx failed!", "Error...", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // An earlier connection is dropped first, so a failed creation does not leave the old store in
    // use.
    g_pSessionMgr.Release();
    IUnknown* pUnknown = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_SessionMgr, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
                                  IID_IUnknown,
                                  reinterpret_cast<void**>(&pUnknown)))) {
        MessageBox("CHVKSessionMgr object creation failed!", "Error...", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The object is created through IUnknown alone and must be running before it is asked for the
    // session manager's interface.
    HRESULT hr = ::OleRun(pUnknown);
    if (SUCCEEDED(hr))
        hr = g_pSessionMgr.QueryFrom(pUnknown);
    // The reference from CoCreateInstance is given back whether or not the query worked; a
    // successful query holds one of its own.
    pUnknown->Release();
    if (FAILED(hr))
        MessageBox("CHVKSessionMgr object creation failed!", "Error...", MB_OK | MB_ICONEXCLAMATION);
}

// Running this while a file is open puts the IDS_NO_FILE_OPENED text over the file's name and
// clears the session rows, so the caller has to restore both afterwards.
void CCFUtilityDlg::SetLocalizedTexts() {
    static constexpr struct {
        int nControl;
        UINT nText;
    } kTexts[] = {
        {IDOK, IDS_EXIT},
        {IDC_OPEN_BUTTON, IDS_OPEN_FILE},
        {IDC_FILE_NAME, IDS_NO_FILE_OPENED},
        {IDC_SESSION_COUNT_LABEL, IDS_SESSION_COUNT},
        {IDC_FIND_BUTTON, IDS_FIND},
        {IDC_FIND_PROMPT, IDS_FIND_PROMPT},
        {IDC_DELETE_ALL_BUTTON, IDS_DELETE_ALL},
        {IDC_SCRIPT_LABEL, IDS_SCRIPT_SETTINGS},
        {IDC_EXPORT_BUTTON, IDS_EXPORT_BUTTON},
        {IDC_CHANNEL_A_LABEL, IDS_CHANNEL_A},
        {IDC_CHANNEL_B_LABEL, IDS_CHANNEL_B},
        {IDC_CREATE_BUTTON, IDS_CREATE_FILE},
        {IDC_LANGUAGE_BUTTON, IDS_SELECT_LANGUAGE},
    };
    const CString strCaption = LoadLangString(IDS_APP_TITLE);
    SetWindowText(strCaption);
    // The same id is passed as the item to find and as its new id, so only the text changes and
    // OnSysCommand still recognises the command.
    if (HMENU hSysMenu = GetSystemMenu(FALSE)) {
        ::ModifyMenuA(hSysMenu, IDM_ARCHIVE_CARD, MF_BYCOMMAND | MF_STRING, IDM_ARCHIVE_CARD,
                      LoadLangString(IDS_ARCHIVE_CARD));
        ::ModifyMenuA(hSysMenu, IDM_HISTORY, MF_BYCOMMAND | MF_STRING, IDM_HISTORY, LoadLangString(IDS_HISTORY));
        ::ModifyMenuA(hSysMenu, IDM_ARCHIVE_FOLDER, MF_BYCOMMAND | MF_STRING, IDM_ARCHIVE_FOLDER,
                      LoadLangString(IDS_ARCHIVE_FOLDER_ITEM));
        ::ModifyMenuA(hSysMenu, IDM_RECOVER, MF_BYCOMMAND | MF_STRING, IDM_RECOVER, LoadLangString(IDS_RECOVER));
    }
    for (const auto& t : kTexts)
        SetDlgItemText(t.nControl, LoadLangString(t.nText));
    // The "sss" stands for the three strings that follow, in the order the welcome text uses them:
    // title, create button, open button. It must change together with the arguments. The temporary
    // strings live until the whole statement ends, so their pointers stay valid during the call.
    m_stWelcome.SetWindowText(FormatChecked(LoadLangString(IDS_WELCOME), "sss", static_cast<const char*>(strCaption),
                                            static_cast<const char*>(LoadLangString(IDS_CREATE_FILE)),
                                            static_cast<const char*>(LoadLangString(IDS_OPEN_FILE))));
    m_stInstructions.SetWindowText(FormatChecked(LoadLangString(IDS_INSTRUCTIONS), "s",
                                                 static_cast<const char*>(LoadLangString(IDS_EXPORT_BUTTON))));
    SetupSessionListColumns();
}

// Only visibility and the export button's enabled state change here. m_bFileOpen and the contents
// of the lists are left to the caller.
void CCFUtilityDlg::EnterNoFileState() {
    m_btnFind.ShowWindow(SW_HIDE);
    m_stFindPrompt.ShowWindow(SW_HIDE);
    m_btnDeleteAll.ShowWindow(SW_HIDE);
    m_stMemoryText.ShowWindow(SW_HIDE);
    m_pcMemoryBar.ShowWindow(SW_HIDE);
    // The button is disabled as well as hidden, so showing it again is not enough: it must also be
    // enabled.
    m_btnExport.EnableWindow(FALSE);
    m_btnExport.ShowWindow(SW_HIDE);
    m_stChannelALabel.ShowWindow(SW_HIDE);
    m_stChannelBLabel.ShowWindow(SW_HIDE);
    m_stSessionCountLabel.ShowWindow(SW_HIDE);
    m_stSessionCount.ShowWindow(SW_HIDE);
    m_btnCreate.ShowWindow(SW_SHOW);
    m_stFileName.ShowWindow(SW_HIDE);
    m_lcSessions.ShowWindow(SW_HIDE);
    m_stInstructions.ShowWindow(SW_HIDE);
    // The choice of language is offered only while g_bSeveralLangModules is set.
    m_btnLanguage.ShowWindow(g_bSeveralLangModules ? SW_SHOW : SW_HIDE);
    m_stPicture.ShowWindow(SW_SHOW);
    m_stWelcome.ShowWindow(SW_SHOW);
}

void CCFUtilityDlg::SetupSessionListColumns() {
    // In column order: each is inserted at its number.
    static constexpr struct {
        // The number serves both as the insertion position and as the index into the widths.
        SessionListColumn nColumn;
        UINT nHeading;  // 0: no heading
        int nFormat;
    } kColumns[] = {
        {COL_NUMBER, 0, LVCFMT_CENTER},
        {COL_DATE, IDS_COL_DATE_TIME, LVCFMT_CENTER},
        {COL_DURATION, IDS_COL_DURATION, LVCFMT_CENTER},
        {COL_INITIALS, IDS_COL_INITIALS, LVCFMT_CENTER},
        {COL_CLIENT_ID, IDS_COL_ID, LVCFMT_CENTER},
        {COL_TYPE, IDS_COL_TYPE, LVCFMT_LEFT},
        {COL_SCRIPT, IDS_COL_SCRIPT, LVCFMT_LEFT},
        {COL_SERIAL, IDS_COL_DEVICE_SN, LVCFMT_CENTER},
    };
    // This catches a column added to the enumeration but not to the table; it does not check the
    // order of the rows.
    static_assert(std::size(kColumns) == SESSION_LIST_COLUMNS);
    m_lcSessions.DeleteAllItems();
    // Deleting a column moves the later ones down by one, so the eight columns go from 7 to 0.
    // Counting up would remove 0, then the former 2, and leave some behind. On the first run there
    // are none and the calls do nothing.
    for (int nCol = SESSION_LIST_COLUMNS - 1; nCol >= 0; --nCol)
        m_lcSessions.DeleteColumn(nCol);
    RECT rc;
    m_lcSessions.GetClientRect(&rc);
    m_lcSessions.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // The widths share out the client width as it is now; they follow a later change of size only
    // when this method runs again.
    const auto widths = SessionListColumnWidths(rc.right - rc.left);
    for (const auto& column : kColumns) {
        m_lcSessions.InsertColumn(column.nColumn, column.nHeading ? LoadLangString(column.nHeading) : CString(),
                                  column.nFormat, widths[static_cast<size_t>(column.nColumn)]);
    }
    m_lcSessions.DeleteAllItems();
}

// A minimised window has no controls to paint, so its icon is drawn by hand; otherwise the base
// class paints.
void CCFUtilityDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    PAINTSTRUCT ps;
    // BeginPaint also marks the area as painted; without it Windows would keep sending WM_PAINT.
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(hdc));
    int cxIcon = ::GetSystemMetrics(SM_CXICON);
    int cyIcon = ::GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    // Centres the icon, an odd remainder rounding up: a width of 37 with a 32 pixel icon gives (37
    // - 32 + 1) / 2 = 3.
    int x = (rect.right - rect.left - cxIcon + 1) / 2;
    int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    ::DrawIcon(hdc, x, y, m_hIcon);
    ::EndPaint(m_hWnd, &ps);
}

// Win32 icon and cursor handles are interchangeable, so the window's icon serves while it is
// dragged minimised.
HCURSOR CCFUtilityDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }
