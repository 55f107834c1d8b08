#pragma once

#include "common/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The Postel batch file: the text handed to the postal service's printing
// centre, in its layout-directive language. A header naming sender, job and
// forms, then for every invoice an address block, a letter with its lines and
// totals and a pre-filled payment slip, and a trailer with the number of
// invoices. The text is a pure function of the values gathered first
// (LottoPostel): nothing here reads a database or the screen. Windows-1252,
// CR LF after every line, written whole. A stored value never adds a line nor
// moves a column: its line breaks and other control characters become blanks
// (UnaRiga); only the texts that are cut into lines (charge texts, slip notes)
// start a new line at a line break.
namespace FilePostel {

// A charge row of an invoice (ImportiDaFatturare), in the order of its ID.
struct RigaAddebito
{
    QString testo{};      // RigaInFattura
    int tipoAddebito = 0; // 0 service, 1 other charge
    Currency importo{};
    bool richiestaQuantita = false;
    Currency quantita{};
    Currency importoUnitario{};
};

// An invoice with its customer's postal branch. A value never stored (Null)
// is nullopt: the slip's address lines drop the separator that follows it.
struct FatturaPostel
{
    qint32 id = 0;
    qint64 numero = 0;
    QDate data{};
    qint64 codRubrica = 0;
    std::optional<QString> ragioneSociale{};
    std::optional<QString> indirizzo{};
    std::optional<QString> cap{};
    std::optional<QString> comune{};
    std::optional<QString> provincia{};
    QString codiceIncasso{};
    Currency importo{}; // the amount to collect
    Currency imponibile{};
    Currency iva{};
    Currency totaleAltriAddebiti{};
    QList<RigaAddebito> righe{};
};

// The company: its code in line, its name (the slips' account holder) and
// the four footer lines of its documents (nullopt: never stored).
struct StudioPostel
{
    QString codiceDitta{};
    QString denominazione{};
    std::array<std::optional<QString>, 4> piede{};
};

// The job and form identifiers of the header: the same in every file a
// company sends, given by the Postel service.
struct CostantiPostel
{
    QString codiceLavoro = QStringLiteral("Z0007433");
    QString tipoBollettino = QStringLiteral("BOLPEUR5");
    QString codiceLettera = QStringLiteral("03660394");
    QString moduloBollettino = QStringLiteral("CEE896SI");
    QString moduloCarta = QStringLiteral("BIANCAS");
};

// Everything the file is made of.
struct LottoPostel
{
    QString responsabile{};
    QString telefono{};
    QString fax{};
    QString codicePostel{};
    QString contoCorrente{};
    QChar carattereLotto = QLatin1Char('0');
    QString noteBollettino{};
    CostantiPostel costanti{};
    StudioPostel studio{};
    QList<FatturaPostel> fatture{};
};

// The value as one line of a fixed layout: every line break (CR LF, CR, LF,
// and the Unicode line and paragraph separators) and every other control
// character (a tab included) is one blank, so that "Rossi\r\nSrl" is written
// as "Rossi Srl". A text without them is returned as it is.
QString UnaRiga(const QString &testo);

// The character of batch progressive n (1 to 36): "0" ... "9", "A" ... "Z".
QChar CarattereLotto(int progressivo);
// The file's name: "SI" + Postel code + batch character + ".asc".
QString NomeFile(const QString &codicePostel, QChar carattereLotto);

// The amount forms, rounded half away from zero to two decimals.
// "#,##0.00" right-aligned in 10 characters; a longer amount is written whole.
QString FormaTotale(Currency importo);
// "#######0.00" left-aligned in 11 characters.
QString FormaBollettino(Currency importo);
// Eight integer digits, "+", two decimals: "00001234+50".
QString FormaCampoBollettino(Currency importo);
// Eight integer digits and two decimals: "0000123450".
QString FormaRigaCodice(Currency importo);
// The account left-aligned in 12 with blanks (cut to 12), and right-aligned in 12 with zeros (its last 12).
QString ContoSinistra(const QString &conto);
QString ContoDestra(const QString &conto);
// A quantity as a plain number: "2", "2,5" (no thousands separator).
QString Quantita(Currency quantita);

// The text cut into lines of at most larghezza characters: each piece ends at
// the last blank within its first larghezza characters (the blank stays with
// it); a rest with no such blank is one piece however long. A line break of
// the text ends a piece too (the file's lines end in CR LF only); any other
// control character is a blank. An empty text gives no line.
QStringList DividiTesto(const QString &testo, int larghezza);

// n line ends: they close the line in progress and add n-1 empty lines.
QString RigheVuote(int n);

// The blocks of one invoice, every line ended by CR LF.
QString BloccoIndirizzo(const FatturaPostel &f);
QString RigheFattura(const FatturaPostel &f);
QString BloccoTesto(const FatturaPostel &f, const StudioPostel &studio);
QString BloccoBollettino(const FatturaPostel &f, const LottoPostel &lotto);
// The three blocks of one invoice.
QString BloccoFattura(const FatturaPostel &f, const LottoPostel &lotto);
// The same builders appending to a text.
void AggiungiBloccoIndirizzo(QString &testo, const FatturaPostel &f);
void AggiungiRigheFattura(QString &testo, const FatturaPostel &f);
void AggiungiBloccoTesto(QString &testo, const FatturaPostel &f, const StudioPostel &studio);
void AggiungiBloccoBollettino(QString &testo, const FatturaPostel &f, const LottoPostel &lotto);
void AggiungiBloccoFattura(QString &testo, const FatturaPostel &f, const LottoPostel &lotto);
// The header's eight lines.
QString Intestazione(const LottoPostel &lotto);

// The whole file as text, and as the bytes written (Windows-1252).
QString Componi(const LottoPostel &lotto);
QByteArray ComponiFile(const LottoPostel &lotto);

// Writes the file whole at percorso, replacing one of that name (nothing is
// left half written). Throws Errore when it cannot be written.
void Scrivi(const QString &percorso, const LottoPostel &lotto);

} // namespace FilePostel
