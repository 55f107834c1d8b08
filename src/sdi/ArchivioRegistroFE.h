#pragma once

#include "common/Currency.h"
#include "sdi/ScrittureInCorso.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// What the register of issued e-invoices writes: the send progressive
// reserved in the catalogue, and the save of a new e-invoice with its
// attachments, in one transaction. The register window collects the values
// and calls here; nothing here shows a message. Errors throw Errore.
class ArchivioRegistroFE
{
public:
    // An attachment chosen on the card of a new e-invoice.
    struct Allegato
    {
        QString cNomeFile; // without extension
        QString cDescrizione;
        QString cNote;
        QString cEstensione; // with its dot (".pdf")
        QString cOrigine;    // the path of the chosen file
    };

    // The card of a new e-invoice, as shown.
    struct NuovaFattura
    {
        qint32 nIDFatturaEmessa = 0;
        int nTipoDocumento = 0;
        QString cProgressivoInvio;
        QString cIdPaeseAzienda;
        QString cCodiceFiscaleAzienda;
        QString cTxIdPaese;
        QString cTxCodice; // "" when the company has no transmitter of its own
        QString cIpaDestinatario;
        QString cPec;
        qint64 nCodRubrica = 0;
        qint64 nNumeroDocumento = 0;
        QString cCodaDocumento;
        QDate dDataDocumento; // invalid: stored null
        Currency nImporto;
        bool lDaInviare = true;
        bool lDatiAziendaPresenti = false;
        std::vector<Allegato> allegati;
    };

    ArchivioRegistroFE(std::shared_ptr<tqGestioneTabelle::Connessione> azienda,
                       std::shared_ptr<tqGestioneTabelle::Connessione> catalogo);

    // The e-invoice file name of a progressive: "IT" + the company's tax code + "_" + progressive + ".xml".
    static QString NomeFile(const QString &cCodiceFiscaleAzienda, const QString &cProgressivo);

    // Reserves cProgressivo in the catalogue's DatiGenerali under the
    // catalogue's write lock; when another PC or company has taken it (or a
    // row of this company's register carries it), the next free value is
    // reserved instead. Returns the value reserved.
    QString RiservaProgressivo(const QString &cProgressivo);

    // What writes the e-invoice's file inside the save, once its row and its
    // attachments are written and before they are committed: given the
    // e-invoice's ID, it marks the file (ScrittureInCorso), puts it in place
    // and returns its path, or returns "" when the document is refused. Its
    // errors abort the save. The save takes the mark away once committed.
    using ScritturaFile = std::function<QString(qint32 nIDFatturaElettronica)>;

    // Saves a new e-invoice in one transaction, its file written before the
    // row says it exists: the invoice's row whose file name is empty is taken
    // up (its ID and the data it holds kept), else a row is added; then one
    // CatalogoAllegati row per attachment, its file copied into
    // cCartellaAllegati (the customer's folder, created when needed) under
    // name + extension; then scrivi writes the e-invoice's file, and only then
    // is the transaction committed. A refused document (scrivi gives "") is
    // stored as a refused generation leaves it: the row without file name,
    // package and send flag, without attachments (their copies removed) and
    // notifications. An attachment's name must be a plain file name of the
    // customer's folder (Errore 52 before anything is written), which must not
    // be a link; a file is never written through a link nor over what bears
    // its name. On any failure, the commit's included, nothing is stored and
    // the files written for the save (the e-invoice's too) are removed.
    // Returns the e-invoice's ID.
    qint32 SalvaNuova(const NuovaFattura &f, const QString &cCartellaAllegati, const QDateTime &adesso,
                      const ScritturaFile &scrivi);

    // What a save, a regeneration or a delete killed half way left in the
    // issued e-invoices folder cCartellaFatturePA, set right so that the
    // folder matches the register: the hidden temporary copies
    // (FileCartelleFE::CopiaTemporanea) are removed, and so is every e-invoice
    // file of the company ("IT" + cCodiceFiscaleAzienda + "_" + five letters or
    // digits + ".xml", regular, not a link) that no register row names and
    // that its writer marked (ScrittureInCorso) as the one it was about to
    // write or remove: a save killed between its file and its commit, or a
    // delete killed between its commit and the file's removal. Such a file
    // without its mark (a sent e-invoice brought back into the folder, in any
    // letter case) is the user's: it is moved, whole, into the folder
    // ScrittureInCorso::NomeCartellaEstranei beside it (estranei), for the
    // window to tell. Then the marks go. Other files (notifications, signed
    // copies, anything else) are left as they are. It runs holding the
    // company database's write lock, which every writer of the folder holds
    // from its mark until its file is named by a committed row, so that no
    // other PC's save half way is touched. Errors of the database throw
    // Errore; a file that cannot be removed or moved stays.
    struct Riordino
    {
        QStringList copie;                                    // the temporary copies removed
        QStringList orfani;                                   // the e-invoice files of a writer killed half way removed
        std::vector<ScrittureInCorso::FileEstraneo> estranei; // the e-invoice files nobody names, moved
    };
    Riordino RiordinaCartella(const QString &cCartellaFatturePA, const QString &cCodiceFiscaleAzienda);

    // Compressione and Formato of an attachment's extension: the normalised
    // extension goes into Compressione when the compression list holds it,
    // else into Formato.
    static std::pair<QString, QString> CompressioneFormato(const QString &cEstensione);

private:
    // The attachments' rows and copies of a new e-invoice (the copies' names into copiati).
    void SalvaAllegati(const NuovaFattura &f, qint32 id, const QString &cCartellaAllegati, const QDateTime &adesso,
                       QStringList &copiati);
    // The copies of a save taken away again, and their folder when the save made it.
    static void RimuoviCopie(const QStringList &copiati, const QString &cCartellaAllegati, bool lCartellaNuova);

    std::shared_ptr<tqGestioneTabelle::Connessione> m_azienda;
    std::shared_ptr<tqGestioneTabelle::Connessione> m_catalogo;
};
