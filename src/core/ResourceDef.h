#pragma once

// Folders of the packaged resources that the game combines with names.
struct ResourceDef {
    /// Data tables: "Excel2Json/" + "Data_" + name.
    static constexpr const char* SHEET_DIR = "Excel2Json/";
    /// Key-frame animation files.
    static constexpr const char* ANIM_DIR = "Layers/Animation/";
    /// The member of a table document that holds its rows.
    static constexpr const char* EXCEL_KEY = "excel";
    static constexpr const char* GENERAL_DIALOG = "UIRes/GeneralDialog/";
    /// Dialog templates: this + the dialog class's PATH.
    static constexpr const char* DIALOGS = "Layers/Prefab/Dialogs/";
};
