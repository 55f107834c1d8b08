/*
 * Classifies a candidate data folder by splitting its path, looking for the marker file and trying
 * to create a folder there. VerificaPercorso drives this: ScomponiPercorso says whether the path
 * already lies in an archive structure, Esiste looks for the data, and sondaScrittura tests the
 * right to write. Disk lookups go through risolvi, which walks the path one name at a time. No
 * state is kept between calls; the disk is read afresh each time, and the probe folder is the one
 * thing written.
 */
#include "shell/LocalizzazioneArchivi.h"

#include "shell/Edizione.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace LocalizzazioneArchivi {

namespace {

QString archivi()
{
    return QStringLiteral("/ARCHIVI.TQ/");
}

QString datiMaiuscolo()
{
    return archivi() + Edizione::NomeProgramma.toUpper() + QLatin1Char('/');
}

QString completamentoDati()
{
    return Edizione::NomeProgramma + QLatin1Char('/');
}

// The name inside the folder that matches nome, the exact one first, then
// one that differs only in letter case; "" when none.
QString nomeSuDisco(const QString &cartella, const QString &nome)
{
    // The exact name is tried first because a case-sensitive disk may hold two names that differ
    // only in case; the folder is listed only when this fails.
    if (QFileInfo::exists(cartella + nome))
        return nome;
    const QStringList voci =
        QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &v : voci)
        if (v.compare(nome, Qt::CaseInsensitive) == 0)
            return v;
    return QString();
}

// Splits a path into the part that exists on disk (spelled as there) and the rest.
QPair<QString, QStringList> risolvi(const QString &percorso)
{
    // Empty parts are skipped, so a doubled "/" does no harm; VerificaPercorso produces one when
    // it joins a folder ending in "/" with "/CatalogoDitte.db".
    const QStringList parti = percorso.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString corrente = percorso.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    int i = 0;
    for (; i < parti.size(); ++i) {
        const QString nome = nomeSuDisco(corrente.isEmpty() ? QStringLiteral("./") : corrente, parti.at(i));
        if (nome.isEmpty())
            break;
        corrente += nome;
        // The "/" is added only between names, so a path found whole ends without one, while a
        // path that stops early keeps the "/" after its last existing folder.
        if (i + 1 < parti.size())
            corrente += QLatin1Char('/');
    }
    return {corrente, parti.mid(i)};
}

// Creates the probe in the folder (which must exist: nothing above it is
// created) and removes it; true when it could be made.
bool sondaScrittura(const QString &cartella)
{
    const QString base = PercorsoSuDisco(cartella);
    if (base.isEmpty() || !QFileInfo(base).isDir())
        return false;
    QDir dir(base);
    // A probe left by an interrupted run would make mkdir fail and look like a lack of rights, so
    // it is removed first. rmdir removes only an empty folder.
    if (dir.exists(CartellaSonda))
        dir.rmdir(CartellaSonda);
    if (!dir.mkdir(CartellaSonda))
        return false;
    const bool creata = QFileInfo(dir.filePath(CartellaSonda)).isDir();
    dir.rmdir(CartellaSonda);
    return creata;
}

} // namespace

QString PercorsoSuDisco(const QString &percorso)
{
    if (percorso.isEmpty())
        return QString();
    // One name without a match is enough to return "". With ARCHIVI.TQ on disk, "/srv/archivi.tq/"
    // comes back as "/srv/ARCHIVI.TQ/".
    const auto [esistente, resto] = risolvi(percorso);
    if (!resto.isEmpty())
        return QString();
    QString r = esistente;
    if (percorso.endsWith(QLatin1Char('/')) && !r.endsWith(QLatin1Char('/')))
        r += QLatin1Char('/');
    return r;
}

bool Esiste(const QString &percorso)
{
    return !PercorsoSuDisco(percorso).isEmpty();
}

bool EsisteCartella(const QString &percorso)
{
    const QString p = PercorsoSuDisco(percorso);
    return !p.isEmpty() && QFileInfo(p).isDir();
}

QString NormalizzaCartella(const QString &percorso)
{
    // Blank text must stop here, since QDir would take an empty path as the current folder.
    if (percorso.trimmed().isEmpty())
        return QString();
    const QString pulito = QDir::cleanPath(QDir(QDir::fromNativeSeparators(percorso.trimmed())).absolutePath());
    const auto [esistente, resto] = risolvi(pulito);
    QString r = esistente;
    // Names not yet on disk are added as typed, so a folder still to be created can be normalised
    // too.
    for (const QString &p : resto) {
        if (!r.endsWith(QLatin1Char('/')))
            r += QLatin1Char('/');
        r += p;
    }
    if (!r.endsWith(QLatin1Char('/')))
        r += QLatin1Char('/');
    return r;
}

Parti ScomponiPercorso(const QString &percorso)
{
    Parti p;
    p.cRadice = percorso;
    const QString maiuscolo = percorso.toUpper();
    const qsizetype inizio = maiuscolo.indexOf(archivi());
    // The "/" before ARCHIVI.TQ goes to the second part, so the two join back into the path:
    // "/srv/ARCHIVI.TQ/Velmorasti/" gives "/srv" and "/ARCHIVI.TQ/Velmorasti/".
    if (inizio >= 0) {
        p.cRadice = percorso.left(inizio);
        p.cParteArchivi = percorso.mid(inizio);
    }
    const qsizetype dati = maiuscolo.lastIndexOf(datiMaiuscolo());
    if (dati >= 0)
        p.cParteDati = percorso.mid(dati);
    if (percorso.startsWith(QStringLiteral("//"))) {
        // The search starts after the leading "//": "//server/dati/" gives "//server", and a path
        // with no further "/" is kept whole.
        const qsizetype barra = percorso.indexOf(QLatin1Char('/'), 2);
        p.cServer = barra < 0 ? percorso : percorso.left(barra);
    }
    return p;
}

Verifica VerificaPercorso(const QString &percorso, const QString &cDatabase)
{
    Verifica v;
    const Parti p = ScomponiPercorso(percorso);
    if (!p.cParteDati.isEmpty()) {
        // The path names the data folder itself.
        if (Esiste(percorso + cDatabase))
            v.esito = DatiEsistenti;
    } else {
        if (Esiste(p.cRadice + p.cParteArchivi + completamentoDati() + cDatabase))
            v.esito = DatiEsistenti;
        // Set even when no data were found: a path inside ARCHIVI.TQ but without the marker file
        // stays PercorsoNonValido, yet carries this completion.
        if (!p.cParteArchivi.isEmpty())
            v.cCompletamento = completamentoDati();
    }
    if (p.cParteArchivi.isEmpty()) {
        // No ARCHIVI.TQ in the path: a new structure goes below it.
        v.esito = SenzaPermessi;
        // The probe goes in the chosen folder itself, since ARCHIVI.TQ may not exist yet. For
        // "/srv/dati/" the data are then sought in "/srv/dati/ARCHIVI.TQ/Velmorasti/".
        if (sondaScrittura(p.cRadice)) {
            v.esito = NuovaStruttura;
            v.cCompletamento = QStringLiteral("ARCHIVI.TQ/") + completamentoDati();
            if (Esiste(p.cRadice + v.cCompletamento + cDatabase))
                v.esito = DatiEsistenti;
        }
    }
    if (v.esito != DatiEsistenti)
        return v;
    // Existing data count only where one can write.
    if (!sondaScrittura(percorso + v.cCompletamento))
        v.esito = SenzaPermessi;
    return v;
}

Messaggi ImpostaMessaggi(Modo modo, const QString &cServer)
{
    Messaggi m;
    switch (modo) {
    case ModoModifica:
        m.etichetta[0] = QStringLiteral("Stai modificando il percorso dei DATI");
        m.etichetta[1] =
            QStringLiteral("Attualmente i tuoi dati sono nella cartella  ' ARCHIVI.TQ '  nel percorso sottoindicato");
        m.etichetta[2] = QStringLiteral("Clicca su SFOGLIA e localizza il nuovo percorso");
        break;
    case ModoPrimoAvvio:
        m.etichetta[0] = Edizione::NomeProgramma.toUpper() + QStringLiteral(" - Primo Avvio su questo computer");
        m.etichetta[1] = QStringLiteral("Dove vuoi memorizzare i dati?    (cartella 'ARCHIVI.TQ')");
        m.etichetta[2] = QStringLiteral("Clicca su SFOGLIA e localizza il percorso");
        break;
    case ModoNonRaggiungibile:
        m.etichetta[0] = QStringLiteral("ERRORE - Dati non raggiungibili");
        m.etichetta[1] = QStringLiteral("Se è la prima volta che ricevi questo messaggio, NON PROSEGUIRE!");
        m.etichetta[2] = QStringLiteral("Prosegui solo se sei sicuro che la cartella si trova in un altro percorso");
        // ScomponiPercorso leaves cServer empty for a local path, and then the text speaks of the
        // path instead of the server connection.
        m.etichetta[3] = cServer.isEmpty()
                             ? QStringLiteral("Chiudi il programma e verifica il percorso")
                             : QStringLiteral("Chiudi il programma e verifica le connessioni con il server  ' ") +
                                   cServer + QStringLiteral(" '");
        break;
    }
    return m;
}

QString TestoEsito(Esito esito, Modo modo)
{
    switch (esito) {
    case PercorsoNonValido:
        return QStringLiteral("(Percorso NON VALIDO!)");
    case NuovaStruttura:
        // In this mode existing data are being sought, so a place fit only for a new structure is
        // shown as not valid. Only the text changes: the result is still NuovaStruttura, and a
        // caller must look at the mode as well.
        return modo == ModoNonRaggiungibile
                   ? QStringLiteral("(Percorso NON VALIDO! Occorre trovare la cartella 'ARCHIVI.TQ')")
                   : QStringLiteral("(Percorso valido per creare una NUOVA STRUTTURA 'ARCHIVI.TQ')");
    case DatiEsistenti:
        return QStringLiteral("(Percorso valido per collegare dati esistenti)");
    case SenzaPermessi:
        return QStringLiteral(
            "(Percorso NON VALIDO! - L'utente non dispone delle autorizzazioni di lettura/scrittura)");
    }
    return QString();
}

} // namespace LocalizzazioneArchivi
