#pragma once

// The player's real-money spend: the dollar total of every purchase and the payer tier from it.
class PayCountHelper {
public:
    /// Dollars spent, "total_pay_count" (kept straight in the key-value store), 0 when absent.
    static float GetPayCount();
    /// 2 from 20 dollars on, 1 above 0, else 0.
    static int GetPayCountType();
};
