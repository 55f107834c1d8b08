/*
 * Turns document Ids into printed documents: ArchivioStampaFatture reads them, LayoutFattura lays
 * them out and a cMotoreStampa job receives the output. The three single-document functions share
 * StampaSingola and differ only in the layout they ask for, while StampaLotto keeps one job and
 * one layout for a whole batch. Titles, logo settings and withholding data come from the company
 * in line, so one must be open before a print. Standard exceptions raised while reading or
 * printing end in a message box, and since the functions return nothing, the caller is not told of
 * a failure.
 */
#include "printing/StampaFatture.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "platform/cMotoreStampa.h"
#include "printing/ArchivioStampaFatture.h"
#include "printing/LayoutFattura.h"
#include "printing/TestiFattura.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace StampaFatture {

namespace {

const QString Acapo = QStringLiteral("\r\n");
const QString Allegato = QStringLiteral("__ALLEGATO__");

// A key the session does not hold gives a null string, so a missing title prints as empty instead
// of failing.
QString Sessione(const QString &chiave)
{
    return mDittaInLinea::EsisteValoreSessione(chiave) ? mDittaInLinea::ValoriSessione(chiave).toString() : QString();
}

// The company logo, when the session asks for it.
QString Logo()
{
    // The logo is left out only when the key exists and reads as false; when the key is missing,
    // the logo is still looked for.
    if (mDittaInLinea::EsisteValoreSessione(QStringLiteral("StampaLogo")) &&
        !mDittaInLinea::ValoriSessione(QStringLiteral("StampaLogo")).toBool())
        return QString();
    return TestiFattura::FileLogo(tg::Percorso(tg::PercorsoAzienda), tg::Percorso(tg::PercorsoProgramma));
}

// The window that owns a single document's job: the caller's window of that
// name when it is shown, otherwise the window the caller gave.
QWidget *Proprietario(const Argomenti &a)
{
    const QString nome =
        TestiFattura::NomeFinestraProprietaria(a.lEmesso, a.lArchivioDigitale, a.lInvioEMail, a.lCartellaConsultazione);
    // Hidden windows are passed over, so a window that is loaded but not shown does not become the
    // owner. The first visible match wins.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == nome)
            return w;
    return a.proprietario;
}

QString Causa(const std::exception &e)
{
    return CauseErrori::Eccezione(e);
}

ArchivioStampaFatture Archivio()
{
    return ArchivioStampaFatture(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// One document in the layout given, or (none) in the one its amounts call for.
void StampaSingola(const Argomenti &a, std::optional<LayoutFattura::Tipo> tipo)
{
    // The caller's own title, else the one the session holds for the kind.
    const QString titolo = a.cTitolo ? *a.cTitolo
                                     : Sessione(a.lEmesso ? QStringLiteral("DescrizioneDocumento")
                                                          : QStringLiteral("DescrizioneProForma"));
    // Owner and title are settled before the try block because the message in the catch needs
    // both.
    QWidget *proprietario = Proprietario(a);
    try {
        if (a.lPdf) {
            // A file left by an earlier print must not pass for this document's.
            const QString file = tqVersioni::CartellaTemp() + ServiziFatturazione::NomeFileAllegato;
            // This comes before the document is read, so even when the Id turns out not to exist,
            // no earlier file is left behind. A file that cannot be removed stops the print.
            if (QFile::exists(file) && !QFile::remove(file))
                throw Errore(CodiciErrore::ArgomentoNonValido,
                             QStringLiteral("Impossibile eliminare il file ") + file + QLatin1Char('.'));
        }
        ArchivioStampaFatture archivio = Archivio();
        const std::optional<StampaDocumenti::DocumentoStampa> doc = archivio.Documento(a.nID, a.lEmesso);
        // The Id may no longer match a document; the exception is caught below and shown as the
        // cause.
        if (!doc)
            throw Errore(CodiciErrore::ElementoNonTrovato, QStringLiteral("Documento inesistente."));
        const StampaDocumenti::AziendaStampa azienda = archivio.Azienda();
        // Only StampaFattura arrives here without a type. A document with a withholding of 20 and
        // the other three amounts at 0 gets Ritenute; with all four at 0 it gets Semplice.
        if (!tipo)
            tipo =
                TestiFattura::UsaLayoutRitenute(*doc) ? LayoutFattura::Tipo::Ritenute : LayoutFattura::Tipo::Semplice;

        // The job is declared before the layout that draws on it, so it outlives the layout. When
        // an exception is thrown, both are destroyed before the message box opens.
        cMotoreStampa stampa;
        stampa.FormProprietario(proprietario);
        stampa.TipoStampa(1);
        stampa.IniziaDocumento();
        stampa.Carattere().Name = QStringLiteral("Arial");
        if (a.lPdf)
            stampa.TitoloDocumento(Allegato);
        LayoutFattura layout(stampa, *tipo, a.lEmesso, azienda, RitenuteAzienda::AziendaInLinea(), Logo());
        // Issued documents print with their own sign; a pro-forma gets 1 whatever the document
        // holds.
        layout.StampaDocumento(*doc, titolo, a.lEmesso ? doc->nSegno : qint16(1),
                               a.lPdf ? titolo + QStringLiteral(" *#1") : titolo);
    } catch (const std::exception &e) {
        // The message box takes the owner window's title, or the document's title when there is no
        // owner or its title is empty.
        tqSistema::Messaggio(
            QStringLiteral("Impossibile stampare il documento.") + Acapo + Causa(e), tqSistema::vbExclamation,
            proprietario && !proprietario->windowTitle().isEmpty() ? proprietario->windowTitle() : titolo);
    }
}

} // namespace

void StampaFatturaStandard(const Argomenti &a)
{
    StampaSingola(a, LayoutFattura::Tipo::Semplice);
}

void StampaFatturaRitenute(const Argomenti &a)
{
    StampaSingola(a, LayoutFattura::Tipo::Ritenute);
}

void StampaFattura(const Argomenti &a)
{
    StampaSingola(a, std::nullopt);
}

void StampaLotto(const Lotto &lotto)
{
    const TestiFattura::TitoliAzienda titoli = TestiFattura::TitoliAziendaInLinea();
    const QString titoloLavoro = TestiFattura::TitoloLavoroLotto(titoli, lotto.lEmessa, lotto.lNC);
    // Only issued credit notes get -1. The credit-note flag has no effect on pro-formas, which
    // keep 1.
    const qint16 nSegno = lotto.lEmessa && lotto.lNC ? -1 : 1;
    try {
        ArchivioStampaFatture archivio = Archivio();
        const StampaDocumenti::AziendaStampa azienda = archivio.Azienda();

        cMotoreStampa stampa;
        stampa.FormProprietario(lotto.proprietario);
        stampa.TipoStampa(1);
        stampa.OpzionePreliminare(false);
        stampa.NumeroCopie(lotto.nCopie);
        stampa.IniziaDocumento();
        stampa.Carattere().Name = QStringLiteral("Arial");
        LayoutFattura layout(
            stampa, lotto.lProfessionale ? LayoutFattura::Tipo::LottoProfessionale : LayoutFattura::Tipo::LottoSemplice,
            lotto.lEmessa, azienda, RitenuteAzienda::AziendaInLinea(), Logo());
        // When the batch does not start, the function ends quietly: the message below is for
        // exceptions only.
        if (!layout.AvviaLotto(titoloLavoro, int(lotto.documenti.size())))
            return;
        int fatti = 0;
        const std::vector<qint32> &ids = lotto.documenti;
        constexpr size_t perLettura = ArchivioStampaFatture::DocumentiPerLettura;
        // The upper end of each slice is capped at the list's size. If a slice held 100 Ids, 250
        // documents would be read as 0-99, 100-199 and 200-249. A cancel also stops the next slice
        // from being read.
        for (size_t inizio = 0; inizio < ids.size() && !stampa.Interrotta(); inizio += perLettura) {
            // One slice of documents in memory at a time, read with one query per table.
            const std::vector<qint32> parte(ids.begin() + std::ptrdiff_t(inizio),
                                            ids.begin() + std::ptrdiff_t(std::min(ids.size(), inizio + perLettura)));
            for (const std::optional<StampaDocumenti::DocumentoStampa> &doc :
                 archivio.Documenti(parte, lotto.lEmessa, false)) {
                // This leaves the current slice only; the outer loop's own test then ends the
                // batch.
                if (stampa.Interrotta())
                    break;
                // An Id without a document prints nothing but still moves the progress forward, so
                // the count can reach the total given to AvviaLotto.
                if (doc)
                    layout.DocumentoLotto(
                        *doc, TestiFattura::TitoloDocumentoLotto(titoli, lotto.lEmessa, lotto.lNC, doc->nSezionale),
                        nSegno);
                stampa.ImpostaAvanzamento(++fatti);
            }
        }
        // Reached both when the batch is complete and when it was cancelled, so the job is closed
        // in either case.
        stampa.ChiudiStampa();
    } catch (const std::exception &e) {
        tqSistema::Messaggio(
            QStringLiteral("Impossibile stampare i documenti.") + Acapo + Causa(e), tqSistema::vbExclamation,
            lotto.proprietario && !lotto.proprietario->windowTitle().isEmpty() ? lotto.proprietario->windowTitle()
                                                                               : titoloLavoro);
    }
}

} // namespace StampaFatture
