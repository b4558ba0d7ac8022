/*
 * Defines the six keyword lists that text-column matching uses to tell a column's role from its
 * header name: payee, memo and other, each as a words list and a stems list. Each list is one
 * UTF-16 string built from adjacent literals, with every entry in double quotes and separated by
 * commas; the language groups are only for reading. The matcher tries a words list first and falls
 * back to its stems list only when no word fits. It then weighs payee against memo against other,
 * and a name that fits payee and memo equally well goes to the memo.
 */
#include "mapping/TextColumnWords.h"

// Header texts of real exports, by language; apostrophes, hyphens, slashes
// and dots do not matter (they are dropped before matching).

const QString TextColumnWords::PayeeWords = QString::fromUtf16(
    // English
    u"\"Payee\",\"Payee Name\",\"Payer\",\"Payer Name\",\"Beneficiary\",\"Beneficiary Name\",\"Merchant\","
    u"\"Merchant Name\",\"Counterparty\",\"Counter Party\",\"Counterparty Name\",\"Recipient\",\"Recipient Name\","
    u"\"Sender\",\"Sender Name\",\"Remitter\",\"Originator\",\"Other Party\",\"Vendor\",\"Vendor Name\",\"Name\","
    // German
    u"\"Empfänger\",\"Empfaenger\",\"Auftraggeber\",\"Begünstigter\",\"Beguenstigter\",\"Zahlungsempfänger\","
    u"\"Zahlungspflichtiger\",\"Name Zahlungsbeteiligter\",\"Zahlungsbeteiligter\",\"Händler\",\"Gegenpartei\","
    // French
    u"\"Bénéficiaire\",\"Beneficiaire\",\"Tiers\",\"Contrepartie\",\"Destinataire\",\"Émetteur\",\"Commerçant\","
    u"\"Donneur dordre\",\"Nom du bénéficiaire\",\"Nom du tiers\","
    // Dutch
    u"\"Tegenrekeninghouder\",\"Naam tegenrekening\",\"Tegenrekening naam\",\"Tegenpartij\",\"Naam tegenpartij\","
    u"\"Naam\",\"Begunstigde\",\"Handelaar\",\"Ontvanger\",\"Opdrachtgever\","
    // Spanish, Italian, Portuguese
    u"\"Beneficiario\",\"Ordenante\",\"Nombre\",\"Destinatario\",\"Comercio\",\"Remitente\",\"Ordinante\","
    u"\"Esercente\",\"Controparte\",\"Favorecido\",\"Beneficiário\",\"Estabelecimento\","
    // Nordic
    u"\"Mottagare\",\"Avsändare\",\"Betalningsmottagare\",\"Modtager\",\"Mottaker\",\"Avsender\",\"Saaja\","
    u"\"Maksaja\",\"Saaja/Maksaja\","
    // Central and Eastern Europe
    u"\"Kontrahent\",\"Nazwa kontrahenta\",\"Odbiorca\",\"Nadawca\",\"Nadawca/Odbiorca\",\"Protistrana\","
    u"\"Název protiúčtu\",\"Příjemce\",\"Plátce\",\"Partner\",\"Partner neve\",\"Kedvezményezett\","
    u"\"Ellenoldali név\",\"Gavėjas\",\"Mokėtojas\",\"Gavėjas/Mokėtojas\","
    // Russian, Ukrainian, Turkish, Greek
    u"\"Получатель\",\"Плательщик\",\"Контрагент\",\"Отправитель\",\"Одержувач\",\"Платник\",\"Alıcı\","
    u"\"Gönderen\",\"Karşı taraf\",\"Δικαιούχος\","
    // Chinese, Japanese, Korean
    u"\"交易对方\",\"对方户名\",\"对方名称\",\"对方账户名称\",\"对方户名称\",\"收款人\",\"收款方\",\"付款人\",\"付款方\","
    u"\"商户名称\",\"商户\",\"对手方\",\"对方\",\"取引先\",\"支払先\",\"利用店名\",\"ご利用先\",\"利用先\",\"거래처\","
    u"\"받는분\",\"보낸분\"");

// These are checked only when no payee word fits, so a compound such as "Empfängername" still
// counts as naming the payee, one rank below a whole word. "Zahlungspflichtig" leaves off the
// ending of the listed word so that it sits inside its inflected forms too.
const QString TextColumnWords::PayeeStems = QString::fromUtf16(
    u"\"Empfänger\",\"Empfaenger\",\"Auftraggeber\",\"Begünstigter\",\"Beguenstigter\",\"Zahlungspflichtig\","
    u"\"Tegenrekeninghouder\",\"对方\",\"收款人\",\"付款人\",\"商户\",\"取引先\"");

// Generic names such as "Type", "Transaction" and "Title" are here, so a column named only so goes
// to the memo when its cells hold varying words. "Transaction ID" fits "Transaction" here and "ID"
// in OtherWords, both as whole words. Other wins that tie because neither fit is the whole name,
// so the column is left.
const QString TextColumnWords::MemoWords = QString::fromUtf16(
    // English
    u"\"Description\",\"Memo\",\"Notes\",\"Note\",\"Details\",\"Detail\",\"Narrative\",\"Narration\","
    u"\"Particulars\",\"Text\",\"Remarks\",\"Remark\",\"Purpose\",\"Payment purpose\",\"Booking text\","
    u"\"Comment\",\"Comments\",\"Information\",\"Info\",\"Message\",\"Title\",\"Subject\",\"Type\","
    u"\"Transaction Type\",\"Transaction\",\"Action\",\"Activity\",\"Desc\","
    // German
    u"\"Buchungstext\",\"Verwendungszweck\",\"Beschreibung\",\"Umsatztext\",\"Vorgang\",\"Buchungsart\","
    u"\"Umsatzart\",\"Zahlungsgrund\",\"Mitteilung\",\"Mitteilungen\",\"Hinweis\",\"Avisierungstext\",\"Zweck\","
    u"\"Bemerkung\",\"Buchungsdetails\",\"Vorgangsart\","
    // French
    u"\"Libellé\",\"Libelle\",\"Détail\",\"Détails\",\"Motif\",\"Communication\",\"Communications\","
    u"\"Informations\",\"Opération\",\"Nature\",\"Objet\","
    // Dutch
    u"\"Omschrijving\",\"Mededelingen\",\"Mededeling\",\"Beschrijving\",\"Mutatiesoort\",\"Transactie\","
    u"\"Transactieomschrijving\","
    // Spanish, Italian, Portuguese
    u"\"Concepto\",\"Descripción\",\"Descripcion\",\"Detalle\",\"Observaciones\",\"Movimiento\",\"Tipo\","
    u"\"Descrizione\",\"Causale\",\"Dettagli\",\"Descrição\",\"Histórico\",\"Lançamento\",\"Detalhes\","
    // Nordic
    u"\"Tekst\",\"Teksti\",\"Beskrivning\",\"Beskrivelse\",\"Meddelande\",\"Forklaring\",\"Rubrik\","
    u"\"Kuvaus\",\"Viesti\",\"Selitys\",\"Transaktion\",\"Transaktionstyp\",\"Type\","
    // Central and Eastern Europe
    u"\"Opis\",\"Tytuł\",\"Tytułem\",\"Opis operacji\",\"Typ transakcji\",\"Typ\",\"Popis\",\"Zpráva\","
    u"\"Poznámka\",\"Účel platby\",\"Közlemény\",\"Megjegyzés\",\"Leírás\",\"Tranzakció típusa\",\"Típus\","
    u"\"Paskirtis\",\"Mokėjimo paskirtis\",\"Aprašymas\","
    // Russian, Ukrainian, Turkish, Greek
    u"\"Описание\",\"Описание операции\",\"Назначение платежа\",\"Назначение\",\"Комментарий\","
    u"\"Призначення платежу\",\"Опис\",\"Деталі операції\",\"Açıklama\",\"İşlem\",\"Περιγραφή\",\"Αιτιολογία\","
    // Chinese, Japanese, Korean
    u"\"摘要\",\"交易摘要\",\"交易描述\",\"商品说明\",\"商品名称\",\"订单标题\",\"交易场所\",\"交易地点\",\"用途\","
    u"\"附言\",\"备注\",\"交易类型\",\"交易说明\",\"说明\",\"描述\",\"交易备注\",\"业务摘要\",\"商品\",\"交易名称\","
    u"\"内容\",\"取引内容\",\"ご利用内容\",\"備考\",\"明細\",\"적요\",\"내용\",\"거래내용\",\"메모\"");

// These catch compound names that the words miss, such as "Zahlungszweck" holding "ZWECK". A stem
// fit ranks below a word fit, so these never beat a payee word in the same name.
const QString TextColumnWords::MemoStems = QString::fromUtf16(
    u"\"TEXT\",\"ZWECK\",\"BESCHREIBUNG\",\"OMSCHRIJVING\",\"摘要\",\"说明\",\"描述\",\"备注\",\"附言\",\"用途\","
    u"\"内容\",\"場所\",\"场所\",\"地点\",\"类型\"");

// These break ties against payee and memo. "Nombre del banco" fits payee word "Nombre" and other
// word "Banco" at the same rank, so the column is left. Only a whole-name payee or memo match,
// such as a column named just "Name", overrides an other fit.
const QString TextColumnWords::OtherWords = QString::fromUtf16(
    u"\"IBAN\",\"BIC\",\"SWIFT\",\"BLZ\",\"Bank\",\"Banco\",\"Banque\",\"Card\",\"Karte\",\"Carte\",\"Tarjeta\","
    u"\"Currency\",\"Währung\",\"Devise\",\"Divisa\",\"Valuta\",\"Moneda\",\"Status\",\"Estado\",\"Stato\","
    u"\"Statut\",\"Email\",\"Mail\",\"Correo\",\"Time\",\"Zeit\",\"Hora\",\"Heure\",\"Zone\",\"Account\","
    u"\"Konto\",\"Compte\",\"Cuenta\",\"Conto\",\"Rekening\",\"Rachunek\",\"Účet\",\"Számla\",\"Счет\","
    u"\"Рахунок\",\"Country\",\"Land\",\"Pays\",\"País\",\"Number\",\"Nummer\",\"Numéro\",\"Número\",\"ID\","
    u"\"Payment method\",\"Zahlungsart\",\"Channel\"");

// Scripts without spaces between words need stems. A header such as "交易时间" fits only the stem "时间"
// and is left. "日期" keeps a date-named column that reaches text matching out of payee and memo.
const QString TextColumnWords::OtherStems = QString::fromUtf16(
    u"\"状态\",\"方式\",\"时间\",\"账号\",\"帐号\",\"卡号\",\"编号\",\"单号\",\"币种\",\"渠道\",\"日期\",\"账户\"");
