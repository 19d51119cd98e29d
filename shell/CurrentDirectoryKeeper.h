// Gives the process its working directory back when a command ends. The file dialogs and
// the create command move it onto the card, and a working directory there keeps the card
// busy: it could not be removed safely while the utility runs.
#pragma once

#include <string>

class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper();
    ~CurrentDirectoryKeeper();
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    std::string m_strSaved;  // empty when it could not be read: then nothing is put back
};
