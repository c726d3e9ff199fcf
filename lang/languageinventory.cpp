/*
 * Lists every text a language file can hold, with the number of values the program inserts into it
 * and how it is used. fixedTexts joins the hand-kept FixedTexts table with the captions the
 * parameter table names. That list is built once, on the first call, and kept for the rest of the
 * run. everyText copies it and appends the added texts as single lines. So fixedTexts covers what
 * every language file defines, and everyText also covers the texts an older file may lack.
 */
#include "lang/languageinventory.h"

#include "lang/addedtexts.h"
#include "model/parameters.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {
using enum LanguageInventory::Use;
using LanguageInventory::Text;

// A text is identified by section and key together: the same key may stand in two sections, as
// MESSAGE-ERROR_CONVERTING_DATA does in COMMON and DEVICE. fixedTexts copies this table first and
// in this order.
constexpr std::array FixedTexts = {
    Text{"COMMON", "BUTTON-ABORT", 0, Line},
    Text{"COMMON", "BUTTON-ALL", 0, Line},
    Text{"COMMON", "BUTTON-CANCEL", 0, Line},
    Text{"COMMON", "BUTTON-CLOSE", 0, Line},
    Text{"COMMON", "BUTTON-HELP", 0, Line},
    Text{"COMMON", "BUTTON-IGNORE", 0, Line},
    Text{"COMMON", "BUTTON-NO", 0, Line},
    Text{"COMMON", "BUTTON-NO_TO_ALL", 0, Line},
    Text{"COMMON", "BUTTON-OK", 0, Line},
    Text{"COMMON", "BUTTON-RETRY", 0, Line},
    Text{"COMMON", "BUTTON-YES", 0, Line},
    Text{"COMMON", "BUTTON-YES_TO_ALL", 0, Line},
    Text{"COMMON", "CAPTION-CONFIRMATION", 0, Line},
    Text{"COMMON", "CAPTION-ERROR", 0, Line},
    Text{"COMMON", "CAPTION-INFORMATION", 0, Line},
    Text{"COMMON", "CAPTION-WARNING", 0, Line},
    Text{"COMMON", "FORM_CAPTION-DEFAULT", 0, Line},
    Text{"COMMON", "FORM_CAPTION-READ_FROM_DEVICE", 0, Line},
    Text{"COMMON", "MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N", 2, Line},
    Text{"COMMON", "MESSAGE-ERROR_CONVERTING_DATA", 2, Line},
    Text{"COMMON", "MESSAGE-INCOMPATIBLE_FIRMWARE_TYPE_NN", 1, Line},
    Text{"COMMON", "MESSAGE-QMV_NOT_FOUND", 0, Line},
    Text{"COMMON", "MESSAGE-PLEASE_UPGRADE_QMV_FIRMWARE", 0, Line},
    Text{"COMMON", "STATUS-TIMEOUT_NO_RADIO_CODE_WAS_RECEIVED", 0, Line},
    Text{"COMMON", "TEXT-APPLICATION_TITLE", 0, Line},

    Text{"FILE", "FILTER-DEVICE_CONFIGURATION_FILE", 0, Line},
    Text{"FILE", "MESSAGE-CANNOT_DRAG_DROP_MORE_THAN_ONE_CONFIG_FILE", 0, Line},
    Text{"FILE", "MESSAGE-CONFIG_NN_NOT_FOUND_SELECT_NEW_CONFIG_FOR_NN", 2, Line},
    Text{"FILE", "MESSAGE-COULD_NOT_LOAD_SELECTED_CONFIGURATION", 0, Line},
    Text{"FILE", "MESSAGE-COULD_NOT_SAVE_CONFIGURATION", 0, Line},
    Text{"FILE", "MESSAGE-DO_YOU_WANT_TO_SAVE_CHANGES", 0, Line},
    Text{"FILE", "MESSAGE-DROPPED_FILE_IS_NOT_A_DEVICE_CONFIG_FILE", 0, Line},
    Text{"FILE", "MESSAGE-ERROR_SELECTED_CONFIG_FILE_NN_IS_NOT_NN_TYPE", 2, Line},
    Text{"FILE", "MESSAGE-FILE_IS_READ_ONLY_COULD_NOT_SAVE", 0, Line},
    Text{"FILE", "MESSAGE-FILE_NN_EXISTS_DO_YOU_WANT_TO_OVERWRITE", 1, Line},
    Text{"FILE", "STATUS-CONFIGURATION_NN_LOADED", 1, Line},
    Text{"FILE", "STATUS-CONFIGURATION_NN_SAVED", 1, Line},
    Text{"FILE", "STATUS-LANGUAGE_WAS_CHANGED_TO_NN", 1, Line},
    Text{"FILE", "STATUS-NEW_DEFAULT_CONFIG_FOR_NN_IS_NOW_NN", 2, Line},
    Text{"FILE", "TITLE-OPEN", 0, Line},
    Text{"FILE", "TITLE-SAVE_AS", 0, Line},
    Text{"FILE", "TITLE-SELECT_NEW_DEFAULT_CONFIG_FOR_NN", 1, Line},

    Text{"DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE", 0, Line},
    Text{"DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_READ_CONFIGURATION", 0, Line},
    Text{"DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_WRITE_CONFIGURATION", 0, Line},
    Text{"DEVICE", "LABEL-WAIT_FOR_TRANSMITTER_ACTIVATION", 0, Line},
    Text{"DEVICE", "MESSAGE-ERROR_CONVERTING_DATA", 2, Line},
    Text{"DEVICE", "MESSAGE-ERROR_READ_DEVICE", 0, Line},
    Text{"DEVICE", "MESSAGE-ERROR_WRITE_DEVICE_RETRY", 0, Line},
    Text{"DEVICE", "MESSAGE-QMV_GET_JOB_ERROR", 0, Line},
    Text{"DEVICE", "MESSAGE-READ_FROM_DEVICE_COMPLETE", 0, Line},
    Text{"DEVICE", "MESSAGE-USER_ABORTED_READ_OPERATION", 0, Line},
    Text{"DEVICE", "MESSAGE-USER_ABORTED_WRITE_OPERATION", 0, Line},
    Text{"DEVICE", "MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION", 0, Line},
    Text{"DEVICE", "MESSAGE-WRITE_COMPLETE", 0, Line},
    Text{"DEVICE", "MESSAGE_ERROR_CONVERTING_FORM", 1, Line},

    Text{"COMMUNICATION", "MESSAGE-CONFIGURATION_FOR_NN_DOES_NOT_MATCH_ACTIVATED_MM", 2, Line},
    Text{"COMMUNICATION", "MESSAGE-DO_YOU_WANT_TO_CHANGE_ID_CODE_FROM_XXXX_TO_YYYY", 2, Line},
    Text{"COMMUNICATION", "TITLE-READ_FROM_DEVICE", 0, Line},
    Text{"COMMUNICATION", "TITLE-WRITE_TO_DEVICE", 0, Line},

    Text{"MENU", "FILE", 0, Line},
    Text{"MENU", "FILE-NEW", 0, Line},
    Text{"MENU", "FILE-NEW-SHORTCUT", 0, Shortcut},
    Text{"MENU", "FILE-OPEN", 0, Line},
    Text{"MENU", "FILE-OPEN-SHORTCUT", 0, Shortcut},
    Text{"MENU", "FILE-SAVE", 0, Line},
    Text{"MENU", "FILE-SAVE-SHORTCUT", 0, Shortcut},
    Text{"MENU", "FILE-SAVE_AS", 0, Line},
    Text{"MENU", "FILE-SAVE_AS-SHORTCUT", 0, Shortcut},
    Text{"MENU", "FILE-LANGUAGE", 0, Line},
    Text{"MENU", "FILE-CHANGE_DEFAULT_CONFIG", 0, Line},
    Text{"MENU", "FILE-EXIT", 0, Line},
    Text{"MENU", "COMM", 0, Line},
    Text{"MENU", "COMM-READ_FROM_DEVICE", 0, Line},
    Text{"MENU", "COMM-READ_FROM_DEVICE-SHORTCUT", 0, Shortcut},
    Text{"MENU", "COMM-WRITE_TO_DEVICE", 0, Line},
    Text{"MENU", "COMM-WRITE_TO_DEVICE-SHORTCUT", 0, Shortcut},
    Text{"MENU", "COMM-CHANGE_ID_CODE", 0, Line},
    Text{"MENU", "HELP", 0, Line},
    Text{"MENU", "HELP-ABOUT", 0, Line},

    Text{"HELP-ABOUT", "FORM-CAPTION_ABOUT", 0, Line},
    Text{"HELP-ABOUT", "MEMO-CONTACT", 0, MultiLine},
    Text{"HELP-ABOUT", "TEXT-NOT_FOUND", 0, Line},
    Text{"HELP-ABOUT", "TEXT-QMV_INFO", 0, Line},

    Text{"CHANGE_CODE", "BUTTON-CHANGE", 0, Line},
    Text{"CHANGE_CODE", "LABEL-NEW_RADIO_ID_CODE", 0, Line},
    Text{"CHANGE_CODE", "MEMO-ENTER_NEW_CODE_AND_CLICK_CHANGE_CODE", 0, MultiLine},
    Text{"CHANGE_CODE", "MESSAGE-DEVICE_ID_CODE_CHANGED_FROM_MMMM_TO_NNNN", 2, Line},
    Text{"CHANGE_CODE", "MESSAGE-NO_UPDATE_NEEDED_DEVICE_HAS_ALREADY_NNNN", 1, Line},
    Text{"CHANGE_CODE", "MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS", 0, Line},
    Text{"CHANGE_CODE", "MESSAGE_PRESS_DEVICE_BUTTON_TO_CHANGE_CODE", 0, Line},
    Text{"CHANGE_CODE", "TITLE-CHANGE_ID_CODE", 0, Line},
};

// The captions of the editor's pages, groups and labels that the parameter table names.
void AddCaption(std::vector<Text> &texts, const Parameters::Caption &caption)
{
    // Compares the contents through string_view, because two equal literals need not share one
    // address.
    const auto same = [&caption](const Text &t) {
        return std::string_view(t.section) == caption.section && std::string_view(t.key) == caption.key;
    };
    // A caption without a key adds nothing. A section and key already gathered is not added again,
    // so a caption named by several groups or parameters appears once, at its first place. Only
    // the captions gathered so far are compared here, not FixedTexts.
    if (caption.key && std::none_of(texts.begin(), texts.end(), same))
        texts.push_back({caption.section, caption.key, 0, Line});
}

std::vector<Text> EditorCaptions()
{
    std::vector<Text> texts;
    // The order is each group's page, then its box, and after all groups the parameter labels in
    // editor order.
    for (const Parameters::Group &group : Parameters::groups()) {
        AddCaption(texts, group.page);
        AddCaption(texts, group.box);
    }
    // Labels come after every group caption, so a label that repeats a page or box caption adds
    // nothing.
    for (const Parameters::Parameter *parameter : Parameters::InEditorOrder())
        AddCaption(texts, parameter->label);
    return texts;
}
} // namespace

namespace LanguageInventory {
const std::vector<Text> &fixedTexts()
{
    // A function-local static: initialized once, on the first call, even when several threads call
    // at once. The returned reference stays valid for the rest of the run.
    static const std::vector<Text> texts = [] {
        // FixedTexts comes first, so its entries keep their indexes in the result, and the editor
        // captions follow.
        std::vector<Text> all(FixedTexts.begin(), FixedTexts.end());
        const std::vector<Text> captions = EditorCaptions();
        all.insert(all.end(), captions.begin(), captions.end());
        return all;
    }();
    return texts;
}

std::vector<Text> everyText()
{
    // A copy of the cached list, so appending leaves fixedTexts untouched. Each call builds the
    // list anew.
    std::vector<Text> texts = fixedTexts();
    for (const AddedTexts::Text &added : AddedTexts::all())
        texts.push_back({added.section, added.key, added.values, Line});
    return texts;
}
} // namespace LanguageInventory
