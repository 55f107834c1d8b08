/*
 * Reads, splits and writes the text of a merge and makes file names from titles. Missing markers
 * come back as an empty optional for the caller to handle, while file failures are thrown as
 * Errore with the path and the cause.
 */
#include "mail/DocumentoElaborato.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"

#include <QFile>
#include <QSaveFile>

namespace DocumentoElaborato {

namespace {

// Path/file access error, as the runtime numbered it.
constexpr int ErroreAccessoFile = 75;

} // namespace

QString MessaggioTroppiClienti(int nElaborati)
{
    // One less than the count reached is shown: 51 gives 50.
    return QStringLiteral("Errore nell'apertura del file!\r\nNumero massimo clienti selezionabile: ") +
           QString::number(nElaborati - 1);
}

std::optional<Parti> Dividi(const QString &cDocumento)
{
    const qsizetype inizio = cDocumento.indexOf(InizioDocumento, 0, Qt::CaseInsensitive);
    if (inizio < 0)
        return std::nullopt;
    const qsizetype dopoInizio = inizio + InizioDocumento.size();
    // The search starts after the start marker, so an end marker placed earlier is not accepted.
    // "A[@INIZIODOCUMENTO]B[@FINEDOCUMENTO]C" gives "A", "B" and "C"; a second pair would stay in
    // the tail as text.
    const qsizetype fine = cDocumento.indexOf(FineDocumento, dopoInizio, Qt::CaseInsensitive);
    if (fine < 0)
        return std::nullopt;
    return Parti{cDocumento.left(inizio), cDocumento.mid(dopoInizio, fine - dopoInizio),
                 cDocumento.mid(fine + FineDocumento.size())};
}

std::optional<QString> SenzaMarcatori(const QString &cDocumento)
{
    const std::optional<Parti> p = Dividi(cDocumento);
    if (!p)
        return std::nullopt;
    return p->testa + p->corpo + p->coda;
}

QString LeggiFile(const QString &cPercorso)
{
    QFile f(cPercorso);
    if (!f.open(QIODevice::ReadOnly))
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile leggere il file ") + cPercorso +
                                            QStringLiteral(": ") + CauseErrori::File(f));
    const QByteArray dati = f.readAll();
    // readAll also returns what it got before a failure, so only this check tells a partial read
    // from a complete one.
    if (f.error() != QFileDevice::NoError)
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile leggere il file ") + cPercorso +
                                            QStringLiteral(": ") + CauseErrori::File(f));
    return QString::fromLatin1(dati);
}

void ScriviFile(const QString &cPercorso, const QString &cTesto)
{
    // Written aside and put in place whole: a failed write leaves no half file.
    QSaveFile f(cPercorso);
    // The steps run in this order and stop at the first failure; the target is replaced only by
    // commit. The text must hold characters up to 255, the ones Latin-1 has a byte for.
    if (!f.open(QIODevice::WriteOnly) || f.write(cTesto.toLatin1()) < 0 || !f.commit())
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile scrivere il file ") + cPercorso +
                                            QStringLiteral(": ") + CauseErrori::File(f));
}

QString NomeSicuro(const QString &cTitolo)
{
    QString nome;
    nome.reserve(cTitolo.size());
    for (const QChar ch : cTitolo) {
        // Forbidden characters are dropped, not replaced: "Offerta 3/4: prezzi" becomes "Offerta
        // 34 prezzi".
        if (ch.unicode() < 32 || ch.unicode() == 127 || QStringView(u"\\/:*?\"<>|").contains(ch))
            continue;
        nome += ch;
    }
    // A name of dots alone would name the folder itself or its parent.
    if (nome.trimmed().isEmpty() || QStringView(nome).trimmed().count(QLatin1Char('.')) == nome.trimmed().size())
        return QStringLiteral("Documento");
    return nome;
}

} // namespace DocumentoElaborato
