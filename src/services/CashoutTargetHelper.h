#pragma once
#include "core/SingleTon.h"

#include <functional>
#include <string>
#include <vector>

// Reports, at most once a day, that the cached cash balance has reached the cash-out target of
// the player's country ("bubble_cashout_target").
class CashoutTargetHelper : public SingleTon<CashoutTargetHelper> {
public:
    /// One row of the cash-out table ("Data_CashOut").
    struct CashTarget {
        std::string country;  ///< upper-case code
        int target = 0;       ///< the cash amount to reach
    };
    static constexpr int uploadCountLimit = 1;

    /// The cash-out table's rows in table order; the table installs it when it loads.
    /// Default (empty): no row, with a log line.
    static inline std::function<std::vector<CashTarget>()> cashDatas;
    /// Today's date text; TimeHelper installs its GetDateNow. Default (empty): "MM/dd/yyyy" of the
    /// clock-change-resistant local date.
    static inline std::function<std::string()> dateNow;

    /// Resets the day's count on a new date, then reports once when the balance reaches the target.
    void UploadTarget();

private:
    friend class SingleTon<CashoutTargetHelper>;
    CashoutTargetHelper() = default;
};
