#include "shell/Language.h"

#include "framework/CWinApp.h"
#include "framework/ResourceHandle.h"
#include "shell/LanguageDlg.h"
#include "shell/SafeFormat.h"

const char g_szLangName[LANGUAGE_COUNT][32] = {
    "English", "Fran\xE7" "ais", "Espa\xF1" "ol", "Portuguese", "Italiano", "Deutsch",
};

const CString g_strLangModule[LANGUAGE_COUNT] = {
    "HvkTnvCFUtilityLang.dll",   "HvkTnvCFUtilityLangFR.dll", "HvkTnvCFUtilityLangES.dll",
    "HvkTnvCFUtilityLangPT.dll", "HvkTnvCFUtilityLangIT.dll", "HvkTnvCFUtilityLangDE.dll",
};

bool g_bLangAvailable[LANGUAGE_COUNT] = {};
bool g_bNoLangModule = false;
bool g_bSeveralLangModules = false;
int g_nLangIndex = -1;
HMODULE g_hLangModule = nullptr;
HINSTANCE g_hAppResources = nullptr;

namespace {
bool IsLanguageIndex(int nIndex) { return nIndex >= 0 && nIndex < LANGUAGE_COUNT; }

// A language module is only ever read for its string table. Mapped as an image resource,
// a library planted under a module's name runs no code: no entry point is called and no
// import is loaded. The bare name is searched as LoadLibrary searches it, the program's
// folder first and the current directory among the later places. Each load maps anew.
HMODULE LoadResourceModule(const char* pszFileName) {
    return ::LoadLibraryExA(pszFileName, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

// Returns the index of the first module found, or -1. Only the chosen module is loaded
// later, so none stays mapped here.
int ProbeLanguageModules(int& nFound) {
    int nFirst = -1;
    nFound = 0;
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        HMODULE hModule = LoadResourceModule(g_strLangModule[i]);
        g_bLangAvailable[i] = hModule != nullptr;
        if (hModule)
            ::FreeLibrary(hModule);
        if (g_bLangAvailable[i] && nFound++ == 0)
            nFirst = i;
    }
    g_bNoLangModule = nFound == 0;
    g_bSeveralLangModules = nFound > 1;
    return nFirst;
}
}  // namespace

void ChooseInterfaceLanguage() {
    int nFound = 0;
    int nFirst = ProbeLanguageModules(nFound);
    CWinApp* pApp = AfxGetApp();
    g_nLangIndex = static_cast<int>(pApp->GetProfileInt(PROFILE_LANGUAGE_SECTION, PROFILE_LANGUAGE_ENTRY, -1));
    if (!IsLanguageIndex(g_nLangIndex) || !g_bLangAvailable[g_nLangIndex]) {
        if (nFound > 1) {
            CLanguageDlg dlg;
            dlg.DoModal();
            g_nLangIndex = IsLanguageIndex(dlg.m_nLangIndex) ? dlg.m_nLangIndex : 0;
        } else {
            g_nLangIndex = nFirst;  // the one module, or -1 for none
        }
    }
    pApp->WriteProfileInt(PROFILE_LANGUAGE_SECTION, PROFILE_LANGUAGE_ENTRY, g_nLangIndex);
}

bool LoadLanguageModule() {
    if (g_bNoLangModule) {
        g_hAppResources = AfxGetResourceHandle();
        return true;
    }
    // With modules present start-up always settles an index; the guard keeps the table safe.
    return LoadLangLibrary(g_strLangModule[IsLanguageIndex(g_nLangIndex) ? g_nLangIndex : 0]);
}

bool LoadLangLibrary(const CString& strFileName) {
    g_hAppResources = AfxGetResourceHandle();
    HMODULE hPrevious = g_hLangModule;
    g_hLangModule = LoadResourceModule(strFileName);
    if (hPrevious)  // the language chosen before: nothing reads it any more
        ::FreeLibrary(hPrevious);
    return g_hLangModule != nullptr;
}

// Read from the module named, the resource handle left as it is: the history's exports
// load texts on their worker thread while the window's thread loads its own.
CString LoadLangString(UINT nID) {
    CString text;
    text.LoadString(g_hLangModule ? g_hLangModule : AfxGetResourceHandle(), nID);
    return text;
}

std::string LangText(unsigned nID) { return LoadLangString(nID).str(); }

CString LoadLangCount(UINT nOne, UINT nMany, std::size_t n) {
    return n == 1 ? LoadLangString(nOne) : FormatChecked(LoadLangString(nMany), "d", static_cast<int>(n));
}
