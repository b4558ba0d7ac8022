#pragma once

// Characters a value loses before it is compared with keywords. Keyword lists
// lose only spaces and dots, so a keyword keeping one of the others (such as
// "account #") never matches.
inline constexpr char16_t MatchValueNoiseCharacters[] = u"():/$€£¥Â™®*&\\|.=-#'`";

// Keeps a header such as "Payment (s)" from reading as the keyword PAYMENTS.
inline constexpr char16_t MatchPluralPaymentText[] = u"payment s";
inline constexpr char16_t MatchPluralPaymentReplacement[] = u"payment_s";
