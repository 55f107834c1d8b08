#pragma once

#include "sdi/ScrittureInCorso.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// The send packages of the company: the zip package of every e-invoice file
// that is ready and not yet packaged, recorded in the transmission journal
// (DiarioFlussiSDI, one DiarioFlussiSDIDettagli row per file); the page that
// tells what a package will hold; the stored page of a package; its mark as
// sent; its deletion while it has not been sent for real. Nothing here shows
// a message or asks: the package window asks before it calls, and shows what
// is thrown (Errore, with the text the user sees).
class ArchivioPacchettiInvio
{
public:
    // Folders, each ending in "/": the issued e-invoice files (path slot 13),
    // the packages made for sending ("DatiVersoSDI/" of the company), the
    // private work folder of a package being made (made if missing, emptied;
    // the files go into the archive from cFatturePA).
    struct Cartelle
    {
        QString cFatturePA;
        QString cDatiVersoSDI;
        QString cZipInvio;
    };

    ArchivioPacchettiInvio(std::shared_ptr<tqGestioneTabelle::Connessione> azienda, Cartelle cartelle);

    // The refusal of a creation that failed (any step, or an archive that is
    // missing or incomplete), as it reads without its cause.
    static const QString ErroreCreazione;
    // ErroreCreazione with its cause ("disco pieno: ...", a phrase without
    // the final stop) as "Causa: " + the cause + "." on the line before its
    // last one.
    static QString TestoErroreCreazione(const QString &causa);
    static const QString TitoloCreazione;
    // The refusals of a deletion and its question (title of both).
    static const QString TitoloEliminazione;
    static const QString RifiutoInviato;
    static const QString RifiutoRicevuto;

    // The e-invoices ready for a package, as the checks before a package
    // count them. A file that breaks a check of the exchange system
    // (ControlliSdi) is not counted and never goes into a package.
    struct Pronti
    {
        int nConteggio = 0;
        // The signed public-administration files missing, each followed by CR LF.
        QString cNonFirmati;
        // The refusals of the files that break a check, one line per fault
        // naming the invoice and the check's code, each followed by CR LF.
        QString cRifiutati;
    };
    Pronti ContaPronti() const;

    // The content page of a package (HTML; every datum escaped). lDiario: the
    // paragraph of missing signed files left out, as stored with the package.
    // oggi: the date that decides the line of the 2018 test sends.
    QString ContenutoPacchetto(const QString &cNomePacchetto, bool lTest, bool lDiario, const QDate &oggi) const;
    // The name of a customer by its code: "Cognome Nome" of the first person
    // with the customer's tax code for a private customer ("" when none), else
    // its RagioneSociale; "" for an unknown code.
    QString NominativoCliente(qint64 nCodRubrica) const;

    // Makes the package in one transaction and returns its journal Id; a test
    // package's name gets "_TEST" appended (cNomePacchetto comes back so).
    // attesa (when given) is called after each e-invoice and each file added,
    // while the archive is written, and at each step of putting it in place,
    // to keep the screen alive. On any failure nothing stays behind: no
    // journal row, no Zippato mark, no package file; Errore
    // TestoErroreCreazione with the step's cause (a folder that cannot be
    // made, the package's name taken, nothing ready, the archive's write
    // with the system's cause, the database's own cause: another PC holding
    // it, a full disk...).
    //
    // The outgoing folder never holds a package that is partial or has no
    // journal row, even when the run is killed: the archive is written under
    // NomeTemporaneo, which nothing sends, made durable, and only once the
    // journal rows are committed does it take the package's name. A run killed
    // half way leaves the temporary file (and, inside the archive's write,
    // the library's own temporary beside it) for RipristinaInterrotti.
    qint32 CreaPacchettoInvio(QString &cNomePacchetto, bool lTest, const QDateTime &adesso,
                              const std::function<void()> &attesa = {});

    // The name of a package's file while it is written and until its journal
    // row is committed: "_" + the package's name in upper case + ".TMP", as
    // the upload names a package on the intermediary's server while it
    // travels.
    static QString NomeTemporaneo(const QString &cNomePacchetto);

    // Sets right what an interrupted creation or deletion left in the outgoing
    // folder, holding the company database's write lock (which a creation holds
    // until its rows are committed, so that no other PC's run half way is
    // touched):
    // - the temporary file of a package whose journal row is committed, and
    //   which holds as many files as the row's details, takes the package's
    //   name (the run had done all but that: completati); when it holds any
    //   other number the package is taken back as a deletion does (its
    //   e-invoices ready again) and the file removed;
    // - the temporary file of a package with no journal row (the run was
    //   rolled back) is removed, and so are the library's temporary files
    //   of an archive being written ("<name>.XXXXXX");
    // - a package file ("IT" + tax code + "_" + progressive + ".ZIP", or
    //   ".ZIP_TEST") with no journal row of that name is removed when its
    //   deletion marked it (ScrittureInCorso) and was killed after its
    //   commit; without such a mark it is the user's (a package brought back
    //   from another PC or an older copy of the data folder, or one that the
    //   earlier program left half made), and is moved whole into the folder
    //   ScrittureInCorso::NomeCartellaEstranei beside it (estranei), for the
    //   window to tell; then the marks go. Such a file is never sent (a send
    //   goes by the journal), and the e-invoices it held are not marked as
    //   packaged, so they go into the next package: journalling it instead
    //   could send twice an e-invoice packaged since.
    // Other files are left alone. Errors of the database throw Errore.
    struct Ripristino
    {
        QStringList completati;                               // packages put in place
        QStringList rimossi;                                  // files removed (names as they were)
        std::vector<ScrittureInCorso::FileEstraneo> estranei; // packages nobody journalled, moved
    };
    Ripristino RipristinaInterrotti();

    // Why the package cannot be deleted (RifiutoInviato, RifiutoRicevuto), "" when it can.
    QString RifiutoEliminazione(qint32 nId) const;
    // The package's NomeFileZip, trimmed ("" when there is no such package).
    QString NomePacchetto(qint32 nId) const;
    // Deletes the package (its e-invoices become ready again; its file,
    // marked before the rows go, goes once the deletion is committed). A
    // refused package: Errore with the refusal.
    void EliminaPacchettoInvio(qint32 nId);

    // The content page stored with the package ("" when none).
    QString InfoPacchetto(qint32 nId) const;
    // The package was made as a test package (FlagTest).
    bool PacchettoDiProva(qint32 nId) const;
    // The company's tax code in its e-invoice data, trimmed ("" none).
    QString CodiceFiscaleAzienda() const;
    // Inviato set, in one transaction.
    void SegnaPacchettoInviato(qint32 nId);

    // Packages made here and not yet sent whose file is in the outgoing
    // folder, in Id order.
    struct InAttesa
    {
        qint32 nId = 0;
        QString cNome; // upper case, as the file
    };
    std::vector<InAttesa> PacchettiInAttesa() const;
    // The local file of a package.
    QString FilePacchetto(const QString &cNomePacchetto) const;

private:
    // The package's e-invoices ready again and its journal rows deleted, in
    // the caller's transaction.
    void AnnullaPacchetto(qint32 nId);
    // NominativoCliente remembered in nomi for the run.
    QString Nominativo(QHash<qint64, QString> &nomi, qint64 nCodRubrica) const;

    std::shared_ptr<tqGestioneTabelle::Connessione> m_azienda;
    Cartelle m_cartelle;
};
