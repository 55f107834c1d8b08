/*
 * Drives the print engine through two jobs, the data form and the invoice list, both fed by the
 * same Lotto. Each job sets owner, print type and title, opens the document, lays out its page
 * header and footer, and then starts; a refused start returns false before any body line is
 * written. The form prints the label and value pairs that RigheModulo prepares for the layout. The
 * list cuts the line texts of the whole batch first, since the column set depends on them, and
 * then exports one row per invoice. The layout chosen has to be the same in all the steps of a
 * run.
 */
#include "postel/StampaBollettazione.h"

#include "common/Orologio.h"
#include "platform/cMotoreStampa.h"
#include "postel/FilePostel.h"

#include <QLocale>

namespace StampaBollettazione {

namespace {

// Alignments of the print engine.
constexpr int Semplice = 0;
constexpr int Sinistra = 1;
constexpr int Destra = 2;
constexpr int Centrato = 6;

constexpr double XEtichetta = 10;
constexpr double XValore = 90;

const QString Spazio = QStringLiteral(" ");

// Runs between IniziaDocumento and IniziaStampa, as the engine takes the header and footer as
// blocks opened and closed by their own calls. The footer is opened and closed with nothing in it.
// The font size left at the end, 9, is the one in force when the job starts.
void intestazioneElenco(cMotoreStampa &m, const Lotto &lotto)
{
    m.IniziaIntestazione();
    m.RigaSuccessiva();
    m.Carattere().Bold = false;
    m.Carattere().Size = 7;
    m.ScriviTesto(Orologio::Oggi().toString(QStringLiteral("dd/MM/yyyy")), Sinistra, 5, 15, false);
    m.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), Destra, 5, 285, true);
    m.RigaSuccessiva();
    m.Carattere().Bold = true;
    m.Carattere().Size = 15;
    m.RigaSuccessiva();
    m.ScriviTesto(QStringLiteral("Lotto ") + lotto.anno + QStringLiteral(" dal ") + lotto.da + QStringLiteral(" al ") +
                      lotto.a,
                  Centrato, 10, 0, false);
    m.RigaSuccessiva();
    m.Carattere().Size = 8;
    m.ScriviTesto(Spazio, Semplice, 0, 0, false);
    m.RigaSuccessiva();
    m.FineIntestazione();
    m.IniziaPiede();
    m.FinePiede();
    m.Carattere().Size = 9;
}

// Export columns count from 1 while the list counts from 0, so celle[0] goes to column 1. The row
// is closed even when celle is empty.
void scriviRiga(cMotoreStampa &m, const QStringList &celle)
{
    for (qsizetype i = 0; i < celle.size(); ++i)
        m.ScriviCellaEsportazione(int(i + 1), celle[i]);
    m.FineRigaEsportazione();
}

} // namespace

// The order of the pairs is the order of the printed lines. Both layouts share 17 lines; ZOV adds
// Tributo, Nome grafico and Archiviazione for 20, and words three shared lines differently: the
// first one's label and value, and the value of the shipping type. Labels with an empty value are
// kept, so the form still shows them.
QList<std::pair<QString, QString>> RigheModulo(FileDatiPostel::Tracciato t, const Lotto &lotto)
{
    const bool zov = t == FileDatiPostel::Tracciato::Zov;
    QList<std::pair<QString, QString>> r;
    r << std::pair{zov ? QStringLiteral("Tipologia convenzione") : QStringLiteral("Tipologia servizio"),
                   zov ? QStringLiteral("Bene Comune") : QStringLiteral("Norvel")};
    r << std::pair{QStringLiteral("Numero CC"), lotto.contoCorrente};
    r << std::pair{QStringLiteral("Intestazione CC"), lotto.denominazione};
    if (zov) {
        r << std::pair{QStringLiteral("Tributo"), QStringLiteral("Servizi Cimiteriali")};
        r << std::pair{QStringLiteral("Nome grafico"), QString()};
    }
    r << std::pair{QStringLiteral("Numero data/e scadenza"), QStringLiteral("1")};
    r << std::pair{QStringLiteral("Data/e scadenza/e del pagamento"), lotto.scadenzaTestuale};
    r << std::pair{QStringLiteral("Tipologia di stampa"), QStringLiteral("F")};
    r << std::pair{QStringLiteral("Numero fogli richiesti"), QStringLiteral("Standard")};
    r << std::pair{QStringLiteral("Tipologia di spedizione"),
                   zov ? QStringLiteral("Prioritaria") : QStringLiteral("Posta massiva")};
    r << std::pair{QStringLiteral("Numero indirizzi previsti"), QString::number(lotto.fatture)};
    if (zov)
        r << std::pair{QStringLiteral("Archiviazione"), QStringLiteral("N")};
    r << std::pair{QStringLiteral("Rendicontazione solo Pagato"), QStringLiteral("S")};
    r << std::pair{QStringLiteral("Rendicontazione Pagato/Non ricondotto"), QStringLiteral("S")};
    r << std::pair{QStringLiteral("Nome/Cognome del Cliente"), lotto.denominazione};
    r << std::pair{QStringLiteral("Posta elettronica del Cliente"), QString()};
    r << std::pair{QStringLiteral("Numero telefonico del Cliente"), QString()};
    r << std::pair{QStringLiteral("Riferimenti venditore Poste Italiane"), QString()};
    r << std::pair{QStringLiteral("Eventuali comunicazioni"), QString()};
    // value() yields an empty string when the list is shorter, so a batch without attachment names
    // still gives a complete form. Names 1 and 2 are printed by StampaModuloDati below this line.
    r << std::pair{QStringLiteral("File allegati"), lotto.allegati.value(0)};
    return r;
}

bool StampaModuloDati(QWidget *proprietario, FileDatiPostel::Tracciato t, const Lotto &lotto, bool lCreaFile)
{
    cMotoreStampa m;
    m.FormProprietario(proprietario);
    m.TipoStampa(1);
    m.OpzioneStampa(false);
    m.TitoloDocumento(lotto.nomeStampa);
    m.IniziaDocumento();
    m.IniziaIntestazione();
    m.Carattere().Bold = true;
    m.Carattere().Size = 15;
    m.RigaSuccessiva();
    m.ScriviTesto(QStringLiteral("Modulo dati per bollettazione"), Centrato, 10, 0, false);
    m.RigaSuccessiva();
    m.Carattere().Size = 8;
    for (int i = 0; i < 3; ++i) {
        m.ScriviTesto(Spazio, Semplice, 0, 0, false);
        m.RigaSuccessiva();
    }
    m.FineIntestazione();
    m.IniziaPiede();
    m.FinePiede();
    m.Carattere().Size = 10;
    // The form is a single step of work, hence the final 1, matched by ImpostaAvanzamento(1) after
    // the last line. The suffix of the title depends on lCreaFile, and the list uses a different
    // one.
    if (!m.IniziaStampa(QStringLiteral("Modulo dati per bollettazione") +
                            (lCreaFile ? QStringLiteral(" *#1") : QStringLiteral(" *#")),
                        -999, 15, 0, 0, 1))
        return false;
    for (const auto &[etichetta, valore] : RigheModulo(t, lotto)) {
        m.ScriviTesto(etichetta, Sinistra, 0, XEtichetta, false);
        m.ScriviTesto(FilePostel::UnaRiga(valore), Sinistra, 0, XValore, true);
    }
    // The data file and the PDF file under the letter, on lines of their own.
    for (qsizetype i = 1; i < 3; ++i)
        m.ScriviTesto(lotto.allegati.value(i), Sinistra, 0, XValore, true);
    m.ImpostaAvanzamento(1);
    (void)m.Interrotta();
    return m.ChiudiStampa();
}

bool StampaElencoPostel(QWidget *proprietario, FileDatiPostel::Tracciato t, const Lotto &lotto,
                        const QList<FileDatiPostel::FatturaDati> &fatture, bool lCreaFile)
{
    using FileDatiPostel::Tracciato;
    cMotoreStampa m;
    m.FormProprietario(proprietario);
    m.TipoStampa(2);
    m.OpzioneStampa(true);
    m.TitoloDocumento(lotto.nomeStampa);
    m.IniziaDocumento();
    intestazioneElenco(m, lotto);
    // Each invoice's line texts cut once: ZOV keeps only the line-text
    // columns that some invoice fills, and needs them all before the first row.
    QList<QStringList> pezzi;
    // pezzi runs parallel to fatture: entry i holds the cut texts of invoice i, and the row loop
    // relies on the two having the same length and order.
    pezzi.reserve(fatture.size());
    for (const FileDatiPostel::FatturaDati &f : fatture)
        pezzi << FileDatiPostel::PezziFattura(f.righe, FileDatiPostel::LimiteRiga(t));
    const int righeZov = t == Tracciato::Zov ? FileDatiPostel::ColonneRigheZov(pezzi) : 0;
    // The column types must come from the same layout and righeZov that Intestazioni and Celle
    // receive later, or headings, cells and declared columns would no longer line up.
    const QList<bool> numeriche = FileDatiPostel::ColonneNumeriche(t, righeZov);
    // Columns are declared before the job starts, numbered from 1 as in scriviRiga. Numeric
    // columns pass 1 and 3 where text columns pass 0 and 0.
    for (qsizetype i = 0; i < numeriche.size(); ++i)
        m.DefinisciColonnaEsportazione(int(i + 1), numeriche[i] ? 1 : 0, 0, numeriche[i] ? 3 : 0);
    if (!m.IniziaStampa(QStringLiteral("File Postel Excel") +
                            (lCreaFile ? QStringLiteral(" #*1") : QStringLiteral(" #*")),
                        -999, 15, 0, 0, int(fatture.size())))
        return false;
    m.ScriviTesto(Spazio, Sinistra, 24, 0, false);
    m.Carattere().Bold = false;
    int scritte = 0;
    for (qsizetype i = 0; i < fatture.size(); ++i) {
        // Tested before the headings and before each row, so a cancel never leaves a half-written
        // row. With three invoices and a cancel seen at i = 1, the export holds the headings and
        // one row, and the job is still closed below.
        if (m.Interrotta())
            break;
        // scritte is still 0 just on the first pass that gets here, so the headings go out once,
        // and an empty batch writes none.
        if (scritte == 0)
            scriviRiga(m, FileDatiPostel::Intestazioni(t, righeZov));
        scriviRiga(m, FileDatiPostel::Celle(t, fatture[i], pezzi[i], lotto.scadenzaTestuale, lotto.scadenza, righeZov));
        m.ImpostaAvanzamento(++scritte);
    }
    return m.ChiudiStampa();
}

} // namespace StampaBollettazione
