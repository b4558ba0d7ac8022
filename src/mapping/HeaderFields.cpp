/*
 * Lists, in a fixed order, each configuration member that header matching can fill, with the
 * keyword list that names its column, an optional negative list and the rule deciding in which
 * passes it may match. An entry's position is its identity: found-column vectors are indexed by
 * it, the date sits at index 0 and the three money fields sit at the indexes the header names.
 * MemberFound asks whether any entry writing a member has taken a column, since one member may be
 * listed under several rules.
 */
#include "mapping/HeaderFields.h"

#include "mapping/StatementColumnMatches.h"

const std::vector<THeaderField> &HeaderFields()
{
    // Built once on first call as a function-local static and returned by reference, so entry
    // indexes stay fixed for the whole run. Entries of one member are tried in the order shown,
    // such as EntryField's exact-only entry-number list before its plain list. The AccountPair and
    // JournalOnly entries are skipped by the passes and handled by the journal rules instead.
    static const std::vector<THeaderField> fields = {
        {&TCSVConfig::DateField, nullptr, &NotDateMatches, TFieldRule::Date},
        {&TCSVConfig::AmountInField, &CreditMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AmountOutField, &DebitMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AmountField, &AmountFieldMatches, &NotAmountMatches, TFieldRule::AmountWhenNoMoneyColumn},
        {&TCSVConfig::ColumnTypeField, &DirectionMatches, nullptr, TFieldRule::ExactOnly},
        {&TCSVConfig::CheckField, &CheckMatches, &NotCheckMatches, TFieldRule::Plain},
        {&TCSVConfig::MemoField, &MemoMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::BalanceField, &BalanceMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::CurrencyField, &CurrencyMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AccountField, &AccountMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ClassField, &ClassMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::IIFTypeField, &IIFTypeMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AccountTypeField, &AccountTypeMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::NameTypeField, &NameTypeMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::NameField, &NameMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::EntryField, &EntryNumberMatches, nullptr, TFieldRule::ExactOnly},
        {&TCSVConfig::EntryField, &EntryMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AdjustmentField, &AdjustmentMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::BillableField, &BillableMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AccountIDField, &AccountIDMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ParentAccountIDField, &ParentAccountIDMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ParentAccountNameField, &ParentAccountNameMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ParentClassField, &ParentClassMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AddressField, &AddressMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::BankIDField, &BankIDMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ClearedField, &ClearedMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ReferenceField, &ReferenceMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ReimbursedField, &ReimbursedMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::InvestmentActionField, &InvestmentActionMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::PriceField, &PriceMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::SecurityNameField, &SecurityNameMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::QuantityField, &QuantityMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::CommissionField, &CommissionMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AmountTransferredField, &AmountTransferredMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::InvItemFIeld, &InvItemMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::TickerField, &TickerMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AccountField, &DebitAccountMatches, nullptr, TFieldRule::AccountPair},
        {&TCSVConfig::CreditAccountField, &CreditAccountMatches, nullptr, TFieldRule::AccountPair},
        {&TCSVConfig::AccountField, &JournalAccountMatches, nullptr, TFieldRule::JournalOnly},
        {&TCSVConfig::AccountIDField, &JournalAccountIDMatches, nullptr, TFieldRule::JournalOnly},
        {&TCSVConfig::AccountTypeField, &JournalAccountTypeMatches, nullptr, TFieldRule::JournalOnly},
        {&TCSVConfig::NameField, &JournalNameMatches, nullptr, TFieldRule::JournalOnly},
        {&TCSVConfig::NameTypeField, &JournalNameTypeMatches, nullptr, TFieldRule::JournalOnly},
        {&TCSVConfig::MemoField, &JournalMemoMatches, nullptr, TFieldRule::JournalOnly},
    };
    return fields;
}

bool MemberFound(QString TCSVConfig::*member, const TFoundColumns &found)
{
    const auto &fields = HeaderFields();
    // found must hold one position per entry, since it is read at every index f. A member with
    // several entries counts as found when any one of them has a column, for example EntryField
    // through either its exact-only entry or its plain entry.
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].Member == member && found[f] >= 0)
            return true;
    // No entry writes member, or every entry that does still holds -1.
    return false;
}

