#pragma once

#include <QWidget>

class QTabWidget;

namespace platform {

class DataExchange;

// A page of a property sheet: a widget whose values are exchanged with its
// controls through DoDataExchange. The sheet initialises a page the first
// time it shows it and asks it before leaving it or closing with OK.
class PropertyPage : public QWidget {
    Q_OBJECT

public:
    explicit PropertyPage(QWidget* parent = nullptr) : QWidget(parent) {}

    // save false shows the values, true reads and checks them; false when a
    // check failed (the user was told).
    bool UpdateData(bool save = true);

    bool IsInitialized() const { return m_initialized; }
    // Once, before the page shows first.
    void Initialize();
    // Before the sheet leaves the page or closes with OK: false keeps it.
    virtual bool OnKillActive() { return UpdateData(true); }

protected:
    // The next Initialize runs OnInitDialog again (a page built anew).
    void ResetInitialized() { m_initialized = false; }
    // Shows the values; pages set up their lists and ranges first.
    virtual void OnInitDialog() { UpdateData(false); }
    virtual void DoDataExchange(DataExchange& dx) = 0;

private:
    bool m_initialized = false;
};

// A sheet's move from the page at current to the page at index of its tabs: a page whose values
// do not pass its checks is not left (the tabs go back to it and false comes back), and a page is
// initialised the first time it comes to the front. current -1: no page was in front yet.
bool SwitchPropertyPage(QTabWidget& tabs, int& current, int index);
// Whether the page in front lets its sheet close with OK: its values are read and checked.
bool CanCloseWithCurrentPropertyPage(const QTabWidget& tabs);

}  // namespace platform
