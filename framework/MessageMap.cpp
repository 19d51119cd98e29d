/*
 * Searches message maps from the most derived class towards the root and runs the command handler
 * found there.
 */
#include "framework/MessageMap.h"

const MessageMapEntry* MessageMap::Find(MessageMapEntry::Kind kind, UINT id, UINT code) const {
    for (const MessageMap* map = this; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->kind != MessageMapEntry::End; ++e) {
            // The first match wins, so a derived class's entry hides its base's for the same kind,
            // id and code.
            if (e->kind == kind && e->id == id && e->code == code)
                return e;
        }
    }
    return nullptr;
}

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {MessageMapEntry{}};
    static const MessageMap map{nullptr, entries};
    return &map;
}

bool CCmdTarget::OnCmdMsg(UINT nID) {
    // Code is left at 0, so entries made by ON_CONTROL with another code are not found here.
    const MessageMapEntry* e = GetMessageMap()->Find(MessageMapEntry::Command, nID);
    if (!e)
        return false;
    (this->*(e->onCommand))();
    return true;
}
