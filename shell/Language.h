// Interface languages: the fixed language table, the modules found at start-up, the
// current choice, the module loader and the localized string loader.
#pragma once

#include "framework/CString.h"

#include <cstddef>
#include <string>

constexpr int LANGUAGE_COUNT = 6;

extern const char g_szLangName[LANGUAGE_COUNT][32];  // display names, Windows-1252
extern const CString g_strLangModule[LANGUAGE_COUNT];  // bare module file names

extern bool g_bLangAvailable[LANGUAGE_COUNT];
extern bool g_bNoLangModule;
extern bool g_bSeveralLangModules;
extern int g_nLangIndex;
extern HMODULE g_hLangModule;
extern HINSTANCE g_hAppResources;

// Start-up: probes the modules, settles g_nLangIndex (asking with the language dialog
// when several modules exist and no valid choice is stored) and writes it to the profile.
void ChooseInterfaceLanguage();

// Loads the module of g_nLangIndex; true also when no module exists at all.
bool LoadLanguageModule();
// Maps a module, found by its bare name, for its strings in place of the one mapped before.
bool LoadLangLibrary(const CString& strFileName);
// The text of a string id from the loaded module, else from the program's own table.
CString LoadLangString(UINT nID);
// LoadLangString's text as the portable core takes it (core_texts::TextLookup).
std::string LangText(unsigned nID);
// A count in words: the text of nOne for 1, else nMany's with n for its %d.
CString LoadLangCount(UINT nOne, UINT nMany, std::size_t n);

// Profile section and entry of the language choice.
inline constexpr const char* PROFILE_LANGUAGE_SECTION = "Language";
inline constexpr const char* PROFILE_LANGUAGE_ENTRY = "LanguageIndex";
