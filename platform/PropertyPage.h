#pragma once

#include <QWidget>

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
    // Shows the values; pages set up their lists and ranges first.
    virtual void OnInitDialog() { UpdateData(false); }
    virtual void DoDataExchange(DataExchange& dx) = 0;

private:
    bool m_initialized = false;
};

}  // namespace platform
