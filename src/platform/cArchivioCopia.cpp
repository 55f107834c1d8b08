#include "platform/cArchivioCopia.h"

#include "common/FileCondivisi.h"
#include "common/tqSistema.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QVBoxLayout>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unistd.h>
#include <utility>

namespace {

// The heading of the extraction's messages.
const QString TitoloEstrazione = QStringLiteral("Ripristino Copie");
// How much one extraction may write, all files together.
constexpr qint64 LimiteEstrazione = 64LL * 1024 * 1024 * 1024;

cArchivioCopia::SceltaArchivio &sceltaArchivio()
{
    static cArchivioCopia::SceltaArchivio scelta;
    return scelta;
}

cArchivioCopia::SceltaGruppi &sceltaGruppi()
{
    static cArchivioCopia::SceltaGruppi scelta;
    return scelta;
}

QString chiediArchivio(QWidget *proprietario, const QString &titolo)
{
    if (sceltaArchivio())
        return sceltaArchivio()(proprietario, titolo);
    return QFileDialog::getOpenFileName(proprietario, titolo, QString(),
                                        QStringLiteral("Copie di sicurezza (*.TQB *.tqb)"));
}

// The groups' dialog: one tick per group, "(presente)" after those that this
// installation already has.
bool chiediGruppi(QWidget *proprietario, QList<cArchivioCopia::Gruppo> &gruppi)
{
    if (sceltaGruppi())
        return sceltaGruppi()(proprietario, gruppi);
    QDialog d(proprietario);
    d.setObjectName(QStringLiteral("frmGruppiCopia"));
    d.setWindowTitle(TitoloEstrazione);
    auto *layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(QStringLiteral("Selezionare gli elementi da ripristinare:"), &d));
    auto *elenco = new QListWidget(&d);
    elenco->setObjectName(QStringLiteral("lswGruppi"));
    for (const auto &g : gruppi) {
        auto *voce = new QListWidgetItem(
            g.presente ? g.descrizione + QStringLiteral(" (già presente: verrà sostituito)") : g.descrizione, elenco);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        voce->setCheckState(g.scelto ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(elenco);
    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(pulsanti);
    if (d.exec() != QDialog::Accepted)
        return false;
    for (int i = 0; i < gruppi.size(); ++i)
        gruppi[i].scelto = elenco->item(i)->checkState() == Qt::Checked;
    return true;
}

// A plain file name: no folder, no way out of the folder it is written into.
bool nomeSemplice(const QString &nome)
{
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") &&
           !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) && !nome.contains(QChar(0));
}

struct ScartaZip
{
    zip_t *archivio;
    ~ScartaZip()
    {
        if (archivio)
            zip_discard(archivio);
    }
};

QString erroreZip(zip_t *archivio)
{
    return QString::fromLocal8Bit(zip_strerror(archivio));
}

} // namespace

void cArchivioCopia::AggiungiFile(const QString &modello, const QString &descrizione)
{
    m_voci.append({modello, descrizione});
}

bool cArchivioCopia::Corrisponde(const QString &nome, const QString &modello)
{
    // "*.*" stands for every name, with or without a dot.
    QString m = modello;
    m.replace(QLatin1String("*.*"), QLatin1String("*"));
    // Backtracking match of "*" and "?"; every other character stands for itself.
    qsizetype n = 0, p = 0, stella = -1, ripresa = 0;
    while (n < nome.size()) {
        if (p < m.size() && (m.at(p) == QLatin1Char('?') || m.at(p) == nome.at(n))) {
            ++n;
            ++p;
        } else if (p < m.size() && m.at(p) == QLatin1Char('*')) {
            stella = p++;
            ripresa = n;
        } else if (stella >= 0) {
            p = stella + 1;
            n = ++ripresa;
        } else {
            return false;
        }
    }
    while (p < m.size() && m.at(p) == QLatin1Char('*'))
        ++p;
    return p == m.size();
}

QString cArchivioCopia::FileArchivio() const
{
    QString cartella = QDir::fromNativeSeparators(CartellaArchivio);
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella + TitoloArchivio + QStringLiteral(".TQB");
}

bool cArchivioCopia::CreaArchivio(QString *errore)
{
    const auto fallita = [errore](const QString &motivo) {
        if (errore)
            *errore = motivo;
        return false;
    };
    const QString finale = FileArchivio();
    const QString cartella = QFileInfo(finale).absolutePath();
    if (!QFileInfo(cartella).isDir())
        return fallita(QStringLiteral("La cartella destinazione '") + cartella + QStringLiteral("' non esiste."));

    // The groups' files: each file goes with the first group that matches it.
    QJsonArray gruppi;
    struct FileDaAggiungere
    {
        QString percorso;
        QString nome;
        int gruppo;
    };
    QList<FileDaAggiungere> daAggiungere;
    QSet<QString> presi;
    for (int i = 0; i < m_voci.size(); ++i) {
        const QFileInfo modello(QDir::fromNativeSeparators(m_voci.at(i).modello));
        gruppi.append(QJsonObject{{QStringLiteral("descrizione"), m_voci.at(i).descrizione},
                                  {QStringLiteral("modello"), modello.fileName()}});
        const QFileInfoList file = QDir(modello.path()).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &f : file) {
            if (f.isSymLink() || !Corrisponde(f.fileName(), modello.fileName()) || presi.contains(f.absoluteFilePath()))
                continue;
            presi.insert(f.absoluteFilePath());
            daAggiungere.append({f.absoluteFilePath(), f.fileName(), i});
        }
    }
    const QJsonObject intestazione{{QStringLiteral("titolo"), TitoloArchivio},
                                   {QStringLiteral("descrizione"), DescrizioneArchivio},
                                   {QStringLiteral("contenuto"), ContenutoArchivio},
                                   {QStringLiteral("versione"), VersioneArchivio},
                                   {QStringLiteral("note"), NoteArchivio},
                                   {QStringLiteral("opzioni"), OpzioniArchivio},
                                   {QStringLiteral("gruppi"), gruppi}};
    const QByteArray commento = QJsonDocument(intestazione).toJson(QJsonDocument::Compact);
    if (commento.size() > 65535)
        return fallita(QStringLiteral("Le descrizioni della copia di sicurezza sono troppo lunghe."));

    // Written under a name of its own, put in place only when whole.
    const QString provvisorio =
        cartella + QStringLiteral("/.") + TitoloArchivio +
        QStringLiteral(".TQB.%1.%2").arg(::getpid()).arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    int codice = 0;
    zip_t *archivio = zip_open(QFile::encodeName(provvisorio).constData(), ZIP_CREATE | ZIP_EXCL, &codice);
    if (!archivio) {
        zip_error_t e;
        zip_error_init_with_code(&e, codice);
        const QString motivo = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return fallita(QStringLiteral("Impossibile creare il file '") + finale + QStringLiteral("': ") + motivo);
    }
    ScartaZip guardia{archivio};
    for (const auto &f : daAggiungere) {
        zip_source_t *sorgente = zip_source_file(archivio, QFile::encodeName(f.percorso).constData(), 0, -1);
        if (!sorgente)
            return fallita(QStringLiteral("Impossibile leggere il file '") + f.percorso + QStringLiteral("': ") +
                           erroreZip(archivio));
        const QByteArray nome = f.nome.toUtf8();
        const zip_int64_t indice = zip_file_add(archivio, nome.constData(), sorgente, ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            zip_source_free(sorgente);
            return fallita(QStringLiteral("Impossibile aggiungere il file '") + f.nome + QStringLiteral("': ") +
                           erroreZip(archivio));
        }
        const QByteArray gruppo = QByteArray::number(f.gruppo);
        if (zip_file_set_comment(archivio, zip_uint64_t(indice), gruppo.constData(), zip_uint16_t(gruppo.size()), 0) !=
            0)
            return fallita(erroreZip(archivio));
    }
    if (zip_set_archive_comment(archivio, commento.constData(), zip_uint16_t(commento.size())) != 0)
        return fallita(erroreZip(archivio));
    if (zip_close(archivio) != 0) {
        const QString motivo = erroreZip(archivio);
        QFile::remove(provvisorio);
        return fallita(QStringLiteral("Impossibile scrivere il file '") + finale + QStringLiteral("': ") + motivo);
    }
    guardia.archivio = nullptr;
    if (::rename(QFile::encodeName(provvisorio).constData(), QFile::encodeName(finale).constData()) != 0) {
        const QString motivo = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(provvisorio);
        return fallita(QStringLiteral("Impossibile scrivere il file '") + finale + QStringLiteral("': ") + motivo);
    }
    return true;
}

cArchivioCopia::SceltaArchivio cArchivioCopia::ImpostaSceltaArchivio(SceltaArchivio scelta)
{
    return std::exchange(sceltaArchivio(), std::move(scelta));
}

cArchivioCopia::SceltaGruppi cArchivioCopia::ImpostaSceltaGruppi(SceltaGruppi scelta)
{
    return std::exchange(sceltaGruppi(), std::move(scelta));
}

bool cArchivioCopia::EstraiArchivio()
{
    m_scartati.clear();
    const QString file = chiediArchivio(FinestraProprietaria, QStringLiteral("Selezionare la copia di sicurezza"));
    if (file.isEmpty())
        return false;
    const auto errore = [](const QString &testo) {
        tqSistema::Messaggio(testo, tqSistema::vbCritical, TitoloEstrazione);
        return false;
    };

    QFile f;
    QString motivo;
    if (!FileCondivisi::Apri(file, std::numeric_limits<qint64>::max(), f, &motivo))
        return errore(QStringLiteral("Impossibile aprire la copia di sicurezza '") + file + QStringLiteral("': ") +
                      motivo);
    const int fd = ::dup(f.handle());
    f.close();
    int codice = 0;
    zip_t *archivio = fd < 0 ? nullptr : zip_fdopen(fd, ZIP_RDONLY, &codice);
    if (!archivio) {
        if (fd >= 0)
            ::close(fd);
        return errore(QStringLiteral("Il file '") + file + QStringLiteral("' non è una copia di sicurezza valida."));
    }
    ScartaZip guardia{archivio};

    int lunghezza = 0;
    const char *grezzo = zip_get_archive_comment(archivio, &lunghezza, ZIP_FL_ENC_RAW);
    const QJsonObject intestazione =
        QJsonDocument::fromJson(QByteArray(grezzo ? grezzo : "", grezzo ? lunghezza : 0)).object();
    const QJsonArray elencoGruppi = intestazione.value(QStringLiteral("gruppi")).toArray();
    if (elencoGruppi.isEmpty())
        return errore(QStringLiteral("Il file '") + file + QStringLiteral("' non è una copia di sicurezza valida."));
    m_contenutoLetto = intestazione.value(QStringLiteral("contenuto")).toString();
    m_noteLette = intestazione.value(QStringLiteral("note")).toString();
    m_versioneLetta = intestazione.value(QStringLiteral("versione")).toString();

    QString cartella = QDir::fromNativeSeparators(CartellaArchivio);
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    // The markers of what this installation has: empty files of the folder.
    const QFileInfoList marcatori = QDir(cartella).entryInfoList(QDir::Files);
    QList<Gruppo> gruppi;
    for (const auto &v : elencoGruppi) {
        Gruppo g;
        g.descrizione = v.toObject().value(QStringLiteral("descrizione")).toString();
        g.modello = v.toObject().value(QStringLiteral("modello")).toString();
        for (const QFileInfo &m : marcatori)
            if (m.size() == 0 && Corrisponde(m.fileName(), g.modello))
                g.presente = true;
        gruppi.append(g);
    }
    const zip_int64_t numero = zip_get_num_entries(archivio, 0);
    QList<int> gruppoVoce(qsizetype(numero), -1);
    for (zip_int64_t i = 0; i < numero; ++i) {
        zip_uint32_t l = 0;
        const char *c = zip_file_get_comment(archivio, zip_uint64_t(i), &l, ZIP_FL_ENC_RAW);
        bool ok = false;
        const int g = QByteArray(c ? c : "", c ? int(l) : 0).toInt(&ok);
        if (ok && g >= 0 && g < gruppi.size()) {
            gruppoVoce[i] = g;
            ++gruppi[g].file;
        }
    }
    if (!chiediGruppi(FinestraProprietaria, gruppi))
        return false;

    bool estratto = false;
    qint64 scritti = 0;
    for (zip_int64_t i = 0; i < numero; ++i) {
        QCoreApplication::processEvents();
        if (gruppoVoce.at(i) < 0 || !gruppi.at(gruppoVoce.at(i)).scelto)
            continue;
        const char *n = zip_get_name(archivio, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString nome = n ? QString::fromUtf8(n) : QString();
        if (!nomeSemplice(nome)) {
            m_scartati << nome;
            continue;
        }
        const QString destinazione = cartella + nome;
        if (QFileInfo(destinazione).isSymLink())
            QFile::remove(destinazione);
        zip_file_t *voce = zip_fopen_index(archivio, zip_uint64_t(i), 0);
        if (!voce)
            return errore(QStringLiteral("Impossibile leggere '") + nome +
                          QStringLiteral("' dalla copia di sicurezza: ") + erroreZip(archivio));
        QSaveFile uscita(destinazione);
        if (!uscita.open(QIODevice::WriteOnly)) {
            zip_fclose(voce);
            return errore(QStringLiteral("Impossibile scrivere il file '") + destinazione + QStringLiteral("': ") +
                          uscita.errorString());
        }
        char buffer[65536];
        zip_int64_t letti = 0;
        while ((letti = zip_fread(voce, buffer, sizeof buffer)) > 0) {
            scritti += letti;
            if (scritti > LimiteEstrazione) {
                zip_fclose(voce);
                uscita.cancelWriting();
                return errore(QStringLiteral("La copia di sicurezza '") + file +
                              QStringLiteral("' supera la dimensione massima consentita: l'estrazione è stata "
                                             "interrotta."));
            }
            uscita.write(buffer, letti);
        }
        zip_fclose(voce);
        if (letti < 0) {
            uscita.cancelWriting();
            return errore(QStringLiteral("La copia di sicurezza '") + file + QStringLiteral("' è danneggiata (") +
                          nome + QStringLiteral(")."));
        }
        if (!uscita.commit())
            return errore(QStringLiteral("Impossibile scrivere il file '") + destinazione + QStringLiteral("': ") +
                          uscita.errorString());
        estratto = true;
    }
    return estratto;
}
