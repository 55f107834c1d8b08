/*
 * Turns one document into a PDF through two shared places: the session values and one fixed file
 * name in the temporary folder. Scrivi sets the values, runs the print and takes the file found
 * there as its only sign of success, then moves it to percorso. Calls must therefore follow one
 * another, as a second one begun before the move would delete or take the first one's file.
 */
#include "archiving/DocumentiPdf.h"

#include "common/Errore.h"
#include "common/ValoriSessione.h"
#include "common/tqVersioni.h"
#include "invoicing/ServiziFatturazione.h"

#include <QFile>

namespace DocumentiPdf {

QString DocumentiDi(int fatti, int totale)
{
    // Only fatti decides between singular and plural, so 0 gives "0 documenti di 3".
    return QString::number(fatti) + (fatti == 1 ? QStringLiteral(" documento di ") : QStringLiteral(" documenti di ")) +
           QString::number(totale);
}

void Scrivi(const SelezioneArchiviazione::DocumentoArchivio &d, const QString &titolo, const QString &percorso, Uso uso,
            QWidget *proprietario, const std::function<void()> &attendi)
{
    mDittaInLinea::ValoreSessione(QStringLiteral("SegnoMovimento"), QVariant::fromValue(d.segno));
    mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneDocumento"), titolo);

    ServiziFatturazione::StampaDocumento stampa;
    stampa.nID = d.id;
    stampa.lEmesso = true;
    stampa.nNonUsato = 1;
    stampa.lPdf = true;
    stampa.lArchivioDigitale = uso == Uso::Esportazione;
    stampa.lInvioEMail = false;
    stampa.lCartellaConsultazione = uso == Uso::Consultazione;
    stampa.proprietario = proprietario;
    // The title also given by hand: another window that runs while the layout
    // yields may leave another title in the session.
    stampa.cTitolo = titolo;
    const QString allegato = tqVersioni::CartellaTemp() + ServiziFatturazione::NomeFileAllegato;
    // A file left by an earlier document must not pass for this one's.
    QFile::remove(allegato);
    ServiziFatturazione::Attivi().StampaFattura(stampa);
    // An empty attendi is allowed; calling it untested would throw std::bad_function_call.
    if (attendi)
        attendi();

    if (!QFile::exists(allegato))
        throw Errore(CodiciErrore::ElementoNonTrovato,
                     QStringLiteral("Il file PDF del documento n. ") + QString::number(d.numero) +
                         QStringLiteral(" non è stato generato."),
                     QStringLiteral("DocumentiPdf"));
    // QFile::rename refuses a target that exists, so an earlier PDF must go first. If it cannot be
    // removed, the rename fails and the error below is thrown.
    QFile::remove(percorso);
    if (!QFile::rename(allegato, percorso))
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("Impossibile scrivere il file ") + percorso + QLatin1Char('.'),
                     QStringLiteral("DocumentiPdf"));
}

} // namespace DocumentiPdf
