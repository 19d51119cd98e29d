// Turns a list view's drawing off for a bulk change; on again, and repainted, when the
// object goes. Only for a shown list: drawing turned on again may show a hidden window.
#pragma once

#include "framework/Controls.h"

class RedrawOff {
public:
    explicit RedrawOff(CListCtrl& list) : m_list(list) { m_list.SetRedraw(FALSE); }
    ~RedrawOff() {
        m_list.SetRedraw(TRUE);
        ::InvalidateRect(m_list, nullptr, TRUE);
    }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    CListCtrl& m_list;
};
