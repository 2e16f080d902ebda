#pragma once

class QWidget;

// Checks the maker's site for a newer version. The online check itself is
// not built yet: an automatic check does nothing and a manual one says so.
class UpdateChecker {
public:
    UpdateChecker();
    virtual ~UpdateChecker();

    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // period: the option ApplicationUpdatePeriod, or -1 for a check the user
    // asked for. False when no check was started.
    bool Start(int period, QWidget* parent);
};
