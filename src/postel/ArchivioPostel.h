#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// The company's Postel settings and its last batch: the first row of table
// Postel (the one with the lowest ID). The batch run edits the settings and
// records its batches there; the slips and the automatic collection read the
// postal account. Each change runs in one transaction; a refusal throws
// Errore whose description is the message to show.
struct ImpostazioniPostel
{
    QString responsabile;
    QString telefono;
    QString fax;
    QString codicePostel;
    QString contoCorrente;
    QString noteBollettino;
    bool tracciatoZov = false; // the slip mailing files use the ZOV layout
};

// The row as read.
struct RigaPostel
{
    qint32 id = 0;
    qint64 primoNumeroLotto = 0;
    qint64 ultimoNumeroLotto = 0;
    QString anno;
    ImpostazioniPostel impostazioni;
    int progressivoLotto = 1; // of the next batch, 1 to 36
};

// A batch being recorded: its invoice numbers and year.
struct LottoRegistrato
{
    qint64 primoNumero = 0;
    qint64 ultimoNumero = 0;
    QString anno;
};

class ArchivioPostel
{
public:
    // Error number of a batch that another user recorded meanwhile.
    static constexpr int LottoGiaRegistrato = 3197;
    static const QString MessaggioLottoRegistratoDaAltri;

    explicit ArchivioPostel(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // "Errore nel salvataggio dei dati!" and, on the next line, the cause of
    // the failure (the description of what the store threw).
    static QString MessaggioSalvataggioFallito(const QString &causa);

    // The first row; nullopt when the table is empty. A progressive outside 1
    // to 36 (a row written by other windows) reads as 1.
    std::optional<RigaPostel> Leggi() const;

    // Stores the settings alone: the first row changed, or a new row with
    // progressive 1.
    void SalvaImpostazioni(const ImpostazioniPostel &impostazioni);

    // Records the batch with the settings and advances the progressive (36
    // goes back to 1), only while the row still holds the progressive read
    // when the run started (progressivoLetto): otherwise another user recorded
    // a batch of that name meanwhile, and Errore(LottoGiaRegistrato) is thrown
    // with nothing written. The first batch creates the row.
    void RegistraLotto(const LottoRegistrato &lotto, const ImpostazioniPostel &impostazioni, int progressivoLetto);

    // Records a slip mailing's range as the last batch (the first row, or a
    // new one with progressive 1); the settings and the progressive stay.
    void SalvaLottoBollettini(const LottoRegistrato &lotto);

    // True when the company's slip mailing files use the ZOV layout (false
    // with no row).
    bool TracciatoZov() const;

    // The progressive after p: 1 after 36.
    static int ProgressivoSuccessivo(int p) { return p > 35 ? 1 : p + 1; }

private:
    // Writes the settings (and the batch) into the first row, or a new row; in the caller's transaction.
    void scrivi(const ImpostazioniPostel &impostazioni, const LottoRegistrato *lotto, int progressivo);
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
