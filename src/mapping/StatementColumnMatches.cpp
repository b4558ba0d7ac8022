/*
 * Holds the keyword lists that header matching compares column names against. Each list is one
 * QString of comma-separated, double-quoted entries, read by TMatchHelper. Before comparison, an
 * entry is upper-cased and loses its spaces and dots, while a header also loses the noise
 * characters of MatchTables.h. So the entry "Data Mov" and the header "Data Mov." both become
 * DATAMOV. Some lists are other lists joined with commas. These rely on the lists above them being
 * built first, which holds because globals of one file are initialised in the order they are
 * defined. Each list text is parsed once per thread and cached.
 */
#include "mapping/StatementColumnMatches.h"

// Entries are kept exactly as found in real exports, repeats and mis-decoded
// spellings (Ž, _, dropped letters) included: the mis-decoded forms catch
// headers read in the wrong code page.

const QString DateMatches = QString::fromUtf16(
    u"\"DATE\",\"DATUM\",\"POST\",\"TRANS\",\"TRAN\",\"DIA\",\"Data Mov\",\"Data do\",\"DATE OF TRANSACTION\",\"POST DATE\","
    u"\"EFF DATE\",\"DATE OF\",\"DATE OF TRANSACTION\",\"OKFDATUM\",\"COMPLETION TIME\",\"TRANSACTION DATE\","
    u"\"POSTING DATE\",\"DATE OF TRANSACTION\",\"TRANSACTION DATE\",\"ENTRY DATE\",\"VALUEDATE\",\"OKFDATUM\","
    u"\"Dt balancete\",\"Dt. movimento\",\"DATA\",\"DATE DE L'OPÉRATION\",\"DATE D'INSCRIPTION\",\"POSTED\","
    u"\"DATEDE\",\"EFFECTIVE\",\"TRANS DATE\",\"OKFDATUM\",\"Дата\",\"日付\",\"TXN DATE\",\"BOKFDATUM\",\"FECHA\",\"OKFDATUM\","
    u"\"EFF DATE\",\"DATE PAID\",\"TRANSMMDD\",\"RECEIVED BY US\",\"DUE DATE\",\"Dt. Contábil\",\"DATE POSTED\","
    u"\"Buchungsdatum\",\"Valutadatum\",\"VALUATIONDATE\",\"FECHAPROC\",\"FECHAVALOR\",\"FECHATRANS\","
    u"\"FECHAENTRADA\""
    // Other languages, whole header texts.
    u",\"Bokföringsdatum\",\"Bokføringsdato\",\"Bogføringsdato\",\"Transactiedatum\",\"Boekdatum\",\"Datum verrichting\",\"Könyvelés dátuma\",\"Data operazione\",\"Data contabile\",\"Data valuta\",\"Data lançamento\",\"Datum transakce\",\"Datum zaúčtování\",\"Data operacji\",\"Data księgowania\",\"Operacijos data\",\"Дата операции\",\"Дата совершения операции\",\"Дата проводки\",\"Дата операції\",\"Kirjauspäivä\",\"Bokført\",\"交易日期\",\"交易日\",\"记账日\",\"记账日期\",\"交易时间\",\"交易创建时间\",\"取引日\",\"利用日\",\"İşlem Tarihi\",\"Ημερομηνία\""
    // Booking dates, before any value date.
    u",\"Booking date\",\"Posted date\",\"Buchungstag\",\"Buchung\",\"Boekingsdatum\",\"Data registrazione\","
    u"\"Fecha contable\",\"Date comptable\",\"Date de comptabilisation\",\"入账日期\",\"記帳日\",\"計上日\"");

// Under a start-only match, "EFF" accepts "Eff. Date" (EFFDATE, found at 0) but not "Date Eff"
// (DATEEFF, found at 4). "DtContábil" equals the header "Dt. Contábil" once the dot and space are
// dropped.
const QString DateStartMatches = QString::fromUtf16(
    u"\"DATE\",\"DATUM\",\"DIA\",\"Data Mov\",\"Data do\",\"data\",\"DATE DE\",\"BOKFDATUM\",\"OKFDATUM\",\"EFF\",\"TRANS\","
    u"\"FECHA\",\"MMDD\",\"EFFECT\",\"Txn\",\"DtContábil\",\"COMPLETION TIME\"");

// Under a contains match, "Buchungsdatum" normalises to BUCHUNGSDATUM, which holds DATUM at 8.
// "COMPLETION TIME" compares as COMPLETIONTIME.
const QString DateContainMatches = QString::fromUtf16(
    u"\"DATE\",\"DATUM\",\"DIA\",\"Data Mov\",\"Data do\",\"DATE DE\",\"BOKFDATUM\",\"OKFDATUM\",\"TRANSACTION DATE\","
    u"\"Data Valuta\",\"FECHA\",\"MMDD\",\"TANGGAL\",\"Buchungsdatum\",\"Valutadatum\",\"COMPLETION TIME\""
    // Date words of other languages inside longer headers.
    u",\"dátum\",\"dato\",\"Дата\",\"日期\",\"时间\",\"日付\",\"tarih\",\"päivä\",\"Ημερομηνία\"");

// These entries are part of HeaderRowMatches below. Under a contains match, "OF TRANSACTION"
// becomes OFTRANSACTION and is found in "Date of Transaction" (DATEOFTRANSACTION).
const QString DateExtraMatches = QString::fromUtf16(
    u"\"DATE\",\"EFF\",\"POST\",\"TRANS\",\"TRAN\",\"OF TRANSACTION\",\"POSTING\",\"POSTED\",\"Datum\",\"transactie\","
    u"\"boeking\",\"DATE DE\",\"EFFECTIVE\",\"TXN\",\"OPER\",\"LIQ\",\"BOOKED AND\",\"OPERAZIONE\",\"COMPLETION\"");

// "Amount (EUR)" normalises to AMOUNTEUR. MatchColumns rates AMOUNT there a WholeWord fit, because
// a blank follows it as written. "Amounts" also gets WholeWord through the plural S that endsWord
// allows.
const QString AmountMatches = QString::fromUtf16(
    u"\"AMOUNT\",\"transaksiebedrag\",\"Valor\",\"Bedrag\",\"MONTANT\",\"TRANSACTION AMOUNT\",\"BELOPP\",\"Připsáno\","
    u"\"Cantidad\",\"TRANS AMOUNT\",\"MONTANT\",\"menge\",\"wert\",\"net\",\"MUTASI\",\"量\",\"Betrag\",\"USD\",\"Movimento\""
    // Other languages; settled, paid or account-currency amounts named whole rank before others by the exact pass.
    u",\"Belopp\",\"Beløp\",\"Beløb\",\"Összeg\",\"Částka\",\"Kwota\",\"Suma\",\"Сумма\",\"Сума\",\"Importo\",\"Montante\",\"Summa\",\"Määrä\",\"金额\",\"金額\",\"实付金额\",\"结算金额\",\"人民币金额\",\"Tutar\",\"Ποσό\",\"Сумма в валюте счета\",\"Neto\",\"bedrag in EUR\"");

// AmountFieldMatches appends these to the amount keywords, so a header reading "EUR" matches that
// combined list.
const QString CurrencyCodeMatches = QString::fromUtf16(
    u"\"EUR\",\"GBP\",\"CAD\",\"AUD\",\"USD\",\"NZD\",\"BRL\",\"AED\"");

// "D_BITO" keeps its underscore on both sides, since neither normalisation drops '_'. A header
// "Payments" contains PAYMENT at 0, so a contains match finds this list as well as CreditMatches.
// keywordFit tells them apart: PAYMENT is WholeWord there (plural S), while PAYMENTS is
// WholeHeader.
const QString DebitMatches = QString::fromUtf16(
    u"\"CHARGES\",\"DEBIT\",\"WITHDRAWAL\",\"WTHDRAWAL\",\"WITHDRAWN\",\"MONEY OUT\",\"SUBTRACT\",\"FROM YOUR\","
    u"\"PAYMENT\",\"Retrait\",\"PAID OUT\",\"Subtractions\",\"DÉBIT\",\"ChequesDebits\",\"CHEQUE DEBIT\",\"saídas\","
    u"\"débitos\",\"Débit\",\"CARGOS\",\"DEBIT AMOUNT\",\"USCITE\",\"DEBITS\",\"MONTO DEL RETIRO\",\"RETIRO\","
    u"\"CHEQUE/DEBIT\",\"DŽBITO\",\"D_BITO\",\"DBITO\",\"AMOUNT DEBIT\",\"Zahlung\",\"zurücktreten\",\"Расход\","
    u"\"soll\",\"Ausgabe\",\"subtract\",\"支払総額\",\"DÉBITO\",\"EXPENSE\",\"saídas\""
    // Other languages.
    u",\"debet\",\"Lastschrift\",\"Belastung\",\"Ut fra konto\",\"Uttak\",\"Terhelés\",\"Výdaj\",\"Wydatki\",\"Obciążenia\",\"Išlaidos\",\"Списание\",\"Видаток\",\"Addebiti\",\"Addebito\",\"Débito\",\"Udbetaling\",\"支出\",\"记账金额支出\",\"出金\",\"Borç\",\"Χρέωση\",\"Outflow\",\"借方金額\"");

// "DepositsCredits" compares as DEPOSITSCREDITS, which is also what the header "Deposits Credits"
// becomes. The repeated "Dépôt" only repeats a comparison.
const QString CreditMatches = QString::fromUtf16(
    u"\"PAYMENTS\",\"CREDIT\",\"DEPOSIT\",\"MONEY IN\",\"ADDED\",\"ADDITION\",\"TO YOUR\",\"RECEIPT\",\"Dépôt\",\"PAID IN\","
    u"\"CRÉDITO\",\"DepositsCredits\",\"DEPOSIT CREDIT\",\"entrada\",\"créditos\",\"Crédit\",\"CRÉDIT\",\"ABONOS\","
    u"\"CREDIT AMOUNT\",\"ENTRATE\",\"CREDITS\",\"MONTO DEL DEPOSITO\",\"DEPOSIT/CREDIT\",\"Dépôt\",\"entradas\","
    u"\"Kredit\",\"CRŽDITO\",\"CR_DITO\",\"CRDITO\",\"Credit Amount\",\"Amount credit\",\"paid in\",\"money in\","
    u"\"Deposit\",\"Приход\",\"amount added\",\"CRÉDITO\""
    // Other languages.
    u",\"Haben\",\"Gutschrift\",\"Inn på konto\",\"Innskudd\",\"Jóváírás\",\"Příjem\",\"Wpływy\",\"Uznania\",\"Įplaukos\",\"Зачисление\",\"Надходження\",\"Accrediti\",\"Accredito\",\"Indbetaling\",\"存入\",\"收入\",\"记账金额收入\",\"入金\",\"Alacak\",\"Πίστωση\",\"Inflow\",\"貸方金額\"");

// Short entries such as "name", "TYPE", "CODE" and "TEXT" are found inside longer headers under a
// contains match. For example, "Account Name" becomes ACCOUNTNAME, which contains NAME.
const QString DescriptionMatches = QString::fromUtf16(
    u"\"DETAILS\",\"DESCRIPTION\",\"MEMO\",\"NARRATIVE\",\"Merchant Name\",\"SOURCE\",\"LOCATION\",\"TRANSACTION\","
    u"\"beskrywing\",\"eskrivning\",\"HISTÓRICO\",\"PARTICULARS\",\"ACTIVITY DESCRIPTION\",\"Payment type and details\","
    u"\"Nome do\",\"Favorecido\",\"Libell\",\"Merchant Name or Transaction Description\",\"TEXT\","
    u"\"DESCRIZIONE\",\"Descripción\",\"DESCRIPCION\",\"ACTIVITY\",\"DESCRIÇÃO\",\"Transaktion\",\"Lançamento\","
    u"\"descrição\",\"TRANSACTION TYPE\",\"TYPE\",\"GST TYPE\",\"payee\",\"name\",\"VENDOR NAME\",\"vendor\",\"Naam\","
    u"\"Empfaenger\",\"Beguenstigter\",\"Zahlungspflichtiger\",\"merchant\",\"Transaktion\",\"CATEGORY\","
    u"\"Ledger\",\"CODE\",\"Kategori\""
    // Other languages.
    u",\"Buchungstext\",\"Verwendungszweck\",\"Omschrijving\",\"Közlemény\",\"Popis\",\"Opis\",\"Описание\",\"Описание операции\",\"Призначення платежу\",\"Causale\",\"Descrição\",\"Beskrivning\",\"Tekst\",\"Teksti\",\"摘要\",\"交易摘要\",\"交易描述\",\"商品说明\",\"交易对方\",\"摘要\",\"Açıklama\",\"Περιγραφή\"");

// "Nr. Doc." becomes NRDOC and "CHECK NO." becomes CHECKNO, matching headers written with or
// without those dots. "NUMBER" is also found inside headers such as "Account Number"
// (ACCOUNTNUMBER), the kind NotCheckMatches lists.
const QString CheckMatches = QString::fromUtf16(
    u"\"CHECK\",\"CHEQUE\",\"SERIAL NO\",\"SERIAL\",\"SERIAL NO\",\"Nr. Doc.\",\"NUMBER\",\"CHECK NO.\",\"CHECK NUMBER\","
    u"\"chkref\",\"docnum\",\"Schecknummer\",\"Numéro de mouvement\",\"Nœmero de Referencia\",\"Nmero de Referencia\","
    u"\"N_mero de Referencia\",\"Dcto\",\"Instrument No\",\"DRAFTNUMBER\",\"CK NUM\",\"CHECKNBR\"");

// "acct. number" becomes ACCTNUMBER, the same as the header "Acct. Number" or "acct number".
const QString NotCheckMatches = QString::fromUtf16(
    u"\"VENDOR\",\"account #\",\"account number\",\"acc. #\",\"acc. number\",\"acct. number\",\"accountnumber\"");

// "saldo" and "Saldo" compare equal once upper-cased. Under a contains match, BALANCE is found in
// "Running Balance" (RUNNINGBALANCE).
const QString BalanceMatches = QString::fromUtf16(
    u"\"BALANCE\",\"SOLDE\",\"saldo\",\"RESULTING BALANCE\",\"STATEMENT BALANCE\",\"ANCIEN SOLDE\",\"BOOKED BALANCE\","
    u"\"NEWBALANCE\",\"ACCOUNTBALANCE\""
    // Other languages.
    u",\"Kontostand\",\"Saldo\",\"Egyenleg\",\"Zůstatek\",\"Остаток\",\"Залишок\",\"余额\",\"残高\",\"Bakiye\",\"Υπόλοιπο\"");

// "PAYMENT DUE DATE" becomes PAYMENTDUEDATE, which DATE and PAYMENT from the lists above would
// also find under a contains match.
const QString IgnoredColumnMatches = QString::fromUtf16(
    u"\"Debit Card No.\",\"vreemde valuta\",\"in euro's\",\"PAYMENT METHOD\",\"PAYMENT DUE DATE\"");

// "Valuta" lies inside "Valutadatum" and "Data Valuta" (DATAVALUTA), so a contains match finds it
// in those entries' headers too.
const QString ValueDateMatches = QString::fromUtf16(
    u"\"Valutadatum\",\"Value Date\",\"VALUEDATE\",\"Valuta\",\"Wertstellung\",\"Date de valeur\",\"Data Valuta\","
    u"\"FECHAVALOR\",\"Fecha valor\",\"VALUATIONDATE\",\"Rentedato\",\"Valørdato\",\"起息日\""
    // Other languages.
    u",\"Valuta datum\",\"Valutatag\",\"Datum valuty\",\"Data waluty\",\"Valutanap\",\"Értéknap\",\"Arvopäivä\",\"Valørdag\",\"Data valor\",\"Дата валютирования\",\"Valör\",\"Valeur\",\"Date valeur\",\"Valuta dag\"");

// Many entries repeat ones of DateMatches. In a list matched by itself, they still let a booking
// date column be told apart.
const QString BookingDateMatches = QString::fromUtf16(
    u"\"Booking date\",\"Booked\",\"Posting date\",\"Posted date\",\"Date posted\",\"Post date\",\"Posted\","
    u"\"Buchungsdatum\",\"Buchungstag\",\"Buchung\",\"Boekdatum\",\"Boekingsdatum\",\"Bokföringsdatum\","
    u"\"Bokføringsdato\",\"Bogføringsdato\",\"Bokført\",\"Könyvelés dátuma\",\"Data contabile\",\"Data registrazione\","
    u"\"Data księgowania\",\"Datum zaúčtování\",\"Fecha contable\",\"Date comptable\",\"Date de comptabilisation\","
    u"\"Data lançamento\",\"Kirjauspäivä\",\"Дата проводки\",\"记账日\",\"记账日期\",\"入账日期\",\"記帳日\",\"計上日\"");

// Each joined part ends on a closing quote, so the added comma only separates entries and adds no
// empty one.
const QString NotDateMatches = DebitMatches + u',' + CreditMatches + u',' + AmountMatches + u',' + BalanceMatches;

// The value-date keywords are added after the money keywords of NotDateMatches.
const QString NotDateNorValueDateMatches = NotDateMatches + u',' + ValueDateMatches;

// The union of the main field lists as one keyword list; its size is the sum of its parts.
const QString HeaderRowMatches = DateMatches + u',' + DateExtraMatches + u',' + AmountMatches + u',' + DebitMatches
    + u',' + CreditMatches + u',' + DescriptionMatches + u',' + CheckMatches + u',' + BalanceMatches;

// The lists of the remaining fields of header matching.
const QString MemoMatches = QString::fromUtf16(u"\"DESCRIPTION\",\"MEMO\",\"NOTES\",\"DETAILS\"");
// Cyrillic has case, so "Валюта" and a header "ВАЛЮТА" compare equal after upper-casing.
const QString CurrencyMatches = QString::fromUtf16(u"\"CCY\",\"Currency\",\"MONEDA\",\"DEVISE\",\"Валюта\"");
// Under a contains match, "account" is also found in "account number" headers (ACCOUNTNUMBER).
const QString AccountMatches = QString::fromUtf16(u"\"APACCOUNT\",\"account name\",\"acct. name\",\"acc. name\",\"account\",\"Nom du compte\",\"accountname\"");
// A single entry; upper-casing makes the header "Class" match it too.
const QString ClassMatches = QString::fromUtf16(u"\"CLASS\"");
const QString IIFTypeMatches = QString::fromUtf16(u"\"trnstype\"");
const QString AccountTypeMatches = QString::fromUtf16(u"\"ACCOUNT TYPE\",\"Тип счета\"");
const QString NameTypeMatches = QString::fromUtf16(u"\"NAMETYPE\"");
// The same entry as "name" in DescriptionMatches, compared as NAME.
const QString NameMatches = QString::fromUtf16(u"\"NAME\"");
const QString EntryMatches = QString::fromUtf16(u"\"ENTRY\"");
// Entry (voucher) number headers of accounting programs, matched whole only:
// their words ("No", "Nummer", "numéro") are part of many other headers.
// Written as a header reads once its apostrophes and hyphens are dropped.
const QString EntryNumberMatches = QString::fromUtf16(
    u"\"Journal No\",\"Journal Number\",\"Journal Entry No\",\"Journal Entry Number\",\"JE No\",\"txnidx\","
    u"\"Voucher No\",\"Voucher Number\",\"Document No\","
    u"\"N° écriture\",\"N° décriture\",\"Numéro décriture\",\"Numéro de pièce\",\"N° de pièce\",\"N° pièce\",\"numéro\","
    u"\"Belegnummer\",\"Belegnr\",\"Buchungsnummer\",\"Buchungsnr\",\"Journalnummer\","
    u"\"Boekstuknummer\",\"Boekingsnummer\",\"Bilagsnummer\","
    u"\"Numero registrazione\",\"N° registrazione\",\"Número de asiento\",\"Asiento\",\"Número do lançamento\","
    u"\"伝票番号\",\"仕訳番号\",\"凭证号\",\"凭证编号\"");

// Columns of journal-line files in other languages, matched whole only and
// only once an entry column shows the file is one: bank statements name
// their own account ("Kontonummer", "Compte") in the same words.
const QString JournalAccountMatches = QString::fromUtf16(
    u"\"Compte\",\"Libellé compte\",\"Libellé du compte\",\"Intitulé du compte\",\"Intitulé compte\","
    u"\"Konto\",\"Kontobezeichnung\",\"Kontoname\",\"Sachkonto\",\"Rekening\",\"Grootboekrekening\","
    u"\"Conto\",\"Cuenta\",\"Conta\",\"勘定科目\",\"科目名称\",\"会计科目\",\"科目\"");
// '°' is not a noise character, so "N° compte" stays N°COMPTE and needs the sign in the header.
const QString JournalAccountIDMatches = QString::fromUtf16(
    u"\"N° compte\",\"N° de compte\",\"Numéro de compte\",\"Numéro compte\",\"Kontonummer\",\"Kontonr\","
    u"\"Rekeningnummer\",\"Numero conto\",\"Número de cuenta\",\"勘定科目コード\",\"科目コード\",\"科目代码\"");
// "Type de compte" becomes TYPEDECOMPTE.
const QString JournalAccountTypeMatches = QString::fromUtf16(
    u"\"Type de compte\",\"Type compte\",\"Kontotyp\",\"Kontoart\",\"Rekeningtype\",\"Tipo de cuenta\","
    u"\"Tipo conto\",\"科目区分\",\"科目类别\"");
// Japanese and Chinese entries have no case and pass through upper-casing unchanged.
const QString JournalNameMatches = QString::fromUtf16(
    u"\"Tiers\",\"Nom du tiers\",\"Geschäftspartner\",\"Relatie\",\"Tercero\",\"取引先\",\"往来单位\"");
// "Tipo de tercero" becomes TIPODETERCERO.
const QString JournalNameTypeMatches = QString::fromUtf16(
    u"\"Type de tiers\",\"Partnertyp\",\"Relatietype\",\"Tipo de tercero\"");
// "Libellé écriture" becomes LIBELLÉÉCRITURE; the accent is upper-cased, not dropped.
const QString JournalMemoMatches = QString::fromUtf16(
    u"\"Libellé\",\"Libellé écriture\",\"Buchungstext\",\"Omschrijving\",\"Descrizione\",\"Concepto\","
    u"\"摘要\"");

// Bare names that, beside the account column of a journal-line file, are
// that account's number and its type ("Account, Number, Type").
const QString AccountNumberBesideMatches = QString::fromUtf16(
    u"\"Number\",\"No\",\"Nr\",\"Num\",\"Code\",\"Nummer\",\"Numéro\",\"Numero\",\"Número\",\"Código\",\"Codice\","
    u"\"Номер\",\"Код\",\"番号\",\"コード\",\"编号\",\"代码\"");
// Entries as short as "Art" lie inside many words, for example PARTNER, so only a whole-header
// comparison keeps them apart.
const QString AccountTypeBesideMatches = QString::fromUtf16(
    u"\"Type\",\"Typ\",\"Art\",\"Tipo\",\"Kind\",\"Genre\",\"Тип\",\"種別\",\"区分\",\"类型\",\"类别\"");

// The two accounts of a row that books both sides with one amount (or with
// an amount per side), matched whole only and used only in pairs.
const QString DebitAccountMatches = QString::fromUtf16(
    u"\"Debit Account\",\"Account Debited\",\"Dr Account\",\"Sollkonto\",\"Konto Soll\",\"cpt_débit\","
    u"\"Compte débit\",\"Compte de débit\",\"Compte au débit\",\"Conto dare\",\"Cuenta debe\","
    u"\"借方科目コード\",\"借方勘定科目\",\"借方科目\",\"借方科目代码\"");
// "cpt_crédit" keeps its underscore, and becomes CPT_CRÉDIT.
const QString CreditAccountMatches = QString::fromUtf16(
    u"\"Credit Account\",\"Account Credited\",\"Cr Account\",\"Habenkonto\",\"Konto Haben\",\"cpt_crédit\","
    u"\"Compte crédit\",\"Compte de crédit\",\"Compte au crédit\",\"Conto avere\",\"Cuenta haber\","
    u"\"貸方科目コード\",\"貸方勘定科目\",\"貸方科目\",\"贷方科目代码\"");
// Under a contains match, "adjust" is found in ADJUSTMENT and ISADJUSTMENT.
const QString AdjustmentMatches = QString::fromUtf16(u"\"is Adjustment\",\"Adjustment\",\"adjust\"");
const QString BillableMatches = QString::fromUtf16(u"\"BILLABLE\"");
// "acc. number" becomes ACCNUMBER, equal to the header "Acc. Number".
const QString AccountIDMatches = QString::fromUtf16(u"\"account #\",\"account number\",\"acc. #\",\"acc. number\",\"acct. number\",\"accountnumber\"");
// PARENTACCOUNTNUMBER also contains ACCOUNTNUMBER, so AccountIDMatches finds these headers under a
// contains match.
const QString ParentAccountIDMatches = QString::fromUtf16(u"\"parent account #\",\"parent acc. #\",\"parent acc. number\",\"parent account number\"");
// "parentaccount" is found at the start of PARENTACCOUNTNAME as well.
const QString ParentAccountNameMatches = QString::fromUtf16(u"\"parent account name\",\"parent acc. name\",\"parent acct. name\",\"parentaccountname\",\"parentaccount\"");
const QString ParentClassMatches = QString::fromUtf16(u"\"PARENTCLASS\"");
const QString AddressMatches = QString::fromUtf16(u"\"ADDRESS\"");
const QString BankIDMatches = QString::fromUtf16(u"\"BANKID\"");
const QString ClearedMatches = QString::fromUtf16(u"\"CLEARED\",\"RECONCILED\"");
// "Ref" and "REF" compare equal once upper-cased. Under a contains match, REF lies inside
// REFERENCEID.
const QString ReferenceMatches = QString::fromUtf16(u"\"FITID\",\"Reference ID\",\"Transaction ID\",\"Reference\",\"Ref\",\"Референс\",\"Referenz\",\"REFERENCIA\",\"REF\"");
const QString ReimbursedMatches = QString::fromUtf16(u"\"reimbursed\"");
const QString InvestmentActionMatches = QString::fromUtf16(u"\"investmentaction\",\"action\"");
// "unit value" compares as UNITVALUE.
const QString PriceMatches = QString::fromUtf16(u"\"price\",\"COURS\",\"unit value\"");
// "security" is found inside "security name" (SECURITYNAME) under a contains match.
const QString SecurityNameMatches = QString::fromUtf16(u"\"security name\",\"symbol\",\"fund\",\"investment option\",\"security\"");
// "Cantidad de títulos" becomes CANTIDADDETÍTULOS, which also contains CANTIDAD from
// AmountMatches.
const QString QuantityMatches = QString::fromUtf16(u"\"quantity\",\"qty\",\"shares\",\"QUANTITE\",\"UNITS\""
    // Other languages.
    u",\"Anzahl\",\"Stück\",\"Stueck\",\"Stk\",\"Menge\",\"Quantité\",\"Cantidad de títulos\",\"Quantità\",\"Aantal\",\"Antal\",\"Ilość\",\"Počet\",\"Darab\",\"Количество\",\"数量\",\"股数\",\"口数\",\"株数\"");
// "fees" also matches "Fees" and "FEES" after upper-casing.
const QString CommissionMatches = QString::fromUtf16(u"\"commission\",\"fees\"");
const QString AmountTransferredMatches = QString::fromUtf16(u"\"transferred\"");
const QString InvItemMatches = QString::fromUtf16(u"\"ITEM\"");
// "SYMBOL" also appears as "symbol" in SecurityNameMatches.
const QString TickerMatches = QString::fromUtf16(u"\"TICKER\",\"SYMBOL\"");

// Whole header texts of a column telling money in from money out (matched
// exactly only: the words alone name amount columns).
const QString DirectionMatches = QString::fromUtf16(
    u"\"CreditDebit\",\"DebitCredit\",\"CreditDebet\",\"DebetCredit\",\"Af Bij\",\"Bij Af\",\"Soll Haben\","
    u"\"SH\",\"DC\",\"CD\",\"DrCr\",\"CrDr\",\"Be Ki\",\"Inflow Outflow\",\"In Out\",\"Приход Расход\","
    u"\"收支\",\"借贷\",\"借贷标志\",\"收支类型\",\"入出金\""
    // Other languages and spellings; "+/-" reads as "+".
    u",\"Inbound Outbound\",\"IO\",\"Direction\",\"Richtung\",\"Sens\",\"Dirección\",\"Direzione\",\"Направление\","
    u"\"+\",\"Sign\",\"Vorzeichen\",\"Signe\",\"Segno\",\"Signo\",\"Debet Kredit\",\"Kredit Debet\",\"Dare Avere\","
    u"\"Debe Haber\",\"Cargo Abono\",\"Entrada Salida\",\"Дебет Кредит\",\"Wn Ma\",\"MD D\",\"Borç Alacak\","
    u"\"入出\",\"借方貸方\",\"入金出金\",\"收付\",\"收入支出\"");

// The amount keywords followed by the currency codes, joined as one list.
const QString AmountFieldMatches = AmountMatches + u',' + CurrencyCodeMatches;

// The same text as QuantityMatches, so a header found as a quantity, such as "Cantidad de
// títulos", can be told from the amount keyword "Cantidad".
const QString NotAmountMatches = QuantityMatches;

// explainNetAndGross matches these exactly, so "Net amount" fits the header "Net Amount"
// (NETAMOUNT) only when nothing else is written beside it.
const QString NetAmountMatches = QString::fromUtf16(
    u"\"Net\",\"Net amount\",\"Neto\",\"Importe neto\",\"Netto\",\"Nettobetrag\",\"Montant net\",\"Importo netto\","
    u"\"Valor líquido\",\"Líquido\",\"Nettobedrag\",\"净额\",\"Нетто\"");
// Matched exactly too, so "Brutto" and "Bruttobetrag" each need their own entry.
const QString GrossAmountMatches = QString::fromUtf16(
    u"\"Gross\",\"Gross amount\",\"Bruto\",\"Importe bruto\",\"Brutto\",\"Bruttobetrag\",\"Montant brut\","
    u"\"Importo lordo\",\"Valor bruto\",\"Brutobedrag\",\"总额\",\"Брутто\"");
