/*
 * Holds fixed text only and does no joining itself. A store finds a product by its exact id, so a
 * changed character here makes the purchase ask for a different product.
 */
#pragma once

// The parts of the store's product ids.
struct ProductIds {
    static constexpr const char* NoAds = "orbalin.pro.free.noads";
    static constexpr const char* CoinPre = "orbalin.pro.free.iap";
    static constexpr const char* CoinEnd = "";
    static constexpr const char* PackID = "com.orbalin.free.pack1";
    static constexpr const char* PiggyBankPre = "orbalin.pro.free.bank";
    static constexpr const char* PiggyBankEnd = ".sp";
    static constexpr const char* PackPre = "orbalin.pro.free.pack";
    static constexpr const char* ChristmasPackPre = "orbalin.pro.free.christmas.pack";
    static constexpr const char* ChristmasSockPre = "orbalin.pro.free.socks";
};
