#pragma once
#include "services/IAPManager.h"

#include <string>
#include <vector>

// What the store's consumables hold: the coin packs, the five packs and the two sock packs, and how
// their goods are granted. The store and the offer banner grant through it, and so does a purchase
// delivered to a run that did not start it (RegisterGrants).
class StorePacks {
public:
    struct Pack {
        std::string type;  ///< the digit of the store button ("1" for "Pack1")
        std::string productId;
        int coins = 0, bombs = 0, beams = 0, shurikens = 0, potions = 0;
        const char* boughtFlag = "";
    };
    static constexpr int kSmallSocks = 160, kLargeSocks = 1500;

    /// The pack of a store pack type; any type but "2" to "5" is the starter pack.
    static const Pack& ByType(const std::string& packType);
    /// The pack sold as `productId`, or null.
    static const Pack* ByProduct(const std::string& productId);
    /// Socks of sock pack "1" or "2", else 0.
    static int SockCount(const std::string& num);
    /// The summary's array: coins, bombs, beams, 0 hammers, shurikens, potions.
    static std::vector<int> Summary(const Pack& pack);
    /// The boosters into the running launcher when a level is running, else into the stock.
    static void AddBoosters(const Pack& pack, bool toLauncher);
    /// The bought flag, the coins without popup and the boosters.
    static void Grant(const Pack& pack, bool toLauncher);
    /// The grant of every store consumable for a purchase this run did not start: the goods without
    /// dialogs, the flag and the spend.
    static void RegisterGrants();
};
