#include "sdi/AllegatiNotificheFE.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "einvoice/NomiFileSdi.h"
#include "sdi/ArchivioRegistroFE.h"
#include "sdi/NotificheSdi.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QUuid>

namespace tg = tqGestioneTabelle;

namespace {

// An attachment is at most what the exchange system takes in one file (as the first save).
constexpr qint64 LimiteAllegato = 5 * 1024 * 1024;
// A notification is a small XML document.
constexpr qint64 LimiteNotifica = 4 * 1024 * 1024;

const QString CaratteriVietati = QStringLiteral("\"*/:<>?\\|");

AllegatiNotificheFE::SceltaFile &sceltaFile()
{
    static AllegatiNotificheFE::SceltaFile scelta;
    return scelta;
}

// The file dialog: "description|pattern" pairs as Qt's filter lines.
QString dialogoFile(QWidget *proprietario, const QString &cFiltro)
{
    const QStringList parti = cFiltro.split(QLatin1Char('|'));
    QStringList filtri;
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2) {
        QString modello = parti.at(i + 1);
        modello.replace(QLatin1String("*.*"), QLatin1String("*"));
        filtri << QStringLiteral("%1 (%2)").arg(parti.at(i), modello.replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    return QFileDialog::getOpenFileName(proprietario, QString(), QDir::homePath(), filtri.join(QStringLiteral(";;")));
}

// Removes a file of the shared folder, never what a link points to; a failure is ignored.
void rimuoviFile(const QString &percorso)
{
    const QFileInfo info(percorso);
    if (info.isSymLink() || info.isFile())
        QFile::remove(percorso);
}

} // namespace

AllegatiNotificheFE::AllegatiNotificheFE(std::shared_ptr<tg::Connessione> azienda) : m_azienda(std::move(azienda)) {}

// ---- Names ---------------------------------------------------------------------------

bool AllegatiNotificheFE::CarattereVietato(QChar c)
{
    return CaratteriVietati.contains(c);
}

QString AllegatiNotificheFE::VerificaNomeFile(const QString &cNome)
{
    static const QString motivo =
        QStringLiteral("Nome del file non valido: non può contenere \"..\", caratteri di controllo "
                       "né i caratteri \\ / : * ? \" < > |");
    if (cNome.trimmed().isEmpty())
        return QStringLiteral("Nome del file non valido: il nome è vuoto.");
    if (cNome.contains(QLatin1String("..")))
        return motivo;
    for (const QChar c : cNome)
        if (CarattereVietato(c) || c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return motivo;
    return QString();
}

QString AllegatiNotificheFE::EstensioneFile(const QString &cPercorso)
{
    const qsizetype punto = cPercorso.lastIndexOf(QLatin1Char('.'));
    const qsizetype separatore =
        std::max(cPercorso.lastIndexOf(QLatin1Char('/')), cPercorso.lastIndexOf(QLatin1Char('\\')));
    if (punto < 0 || punto < separatore)
        return QString();
    return cPercorso.mid(punto);
}

QString AllegatiNotificheFE::PercorsoAllegato(const QString &cCartella, const QString &cNomeFile,
                                              const QString &cEstensione)
{
    const QString nome = cNomeFile + cEstensione;
    if (!VerificaNomeFile(cNomeFile).isEmpty() || !VerificaNomeFile(nome).isEmpty())
        throw Errore(52, QStringLiteral("Nome del file non valido: %1").arg(nome));
    const QString percorso = QDir(cCartella).filePath(nome);
    if (QDir::cleanPath(QFileInfo(percorso).absolutePath()) != QDir::cleanPath(QDir(cCartella).absolutePath()))
        throw Errore(52, QStringLiteral("Nome del file non valido: %1").arg(nome));
    return percorso;
}

bool AllegatiNotificheFE::EsisteNomeInCartella(const QString &cCartella, const QString &cNome)
{
    const QStringList nomi =
        QDir(cCartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &n : nomi)
        if (n.compare(cNome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// ---- Attachments ---------------------------------------------------------------------

qint32 AllegatiNotificheFE::SalvaAllegato(const Allegato &a, const QString &cCartella, const QDateTime &adesso)
{
    const auto [compressione, formato] = ArchivioRegistroFE::CompressioneFormato(a.cEstensione);
    QString temporaneo;
    QString posto;
    try {
        tg::Transazione t(m_azienda);
        tg::Recordset rs(m_azienda, QStringLiteral("SELECT * FROM CatalogoAllegati WHERE ID = ?"), {a.nID},
                         tg::adOpenDynamic, tg::adLockOptimistic);
        qint32 id = a.nID;
        if (a.nID == 0) {
            const QString destinazione = PercorsoAllegato(cCartella, a.cNomeFile, a.cEstensione);
            if (!QDir().mkpath(cCartella))
                throw Errore(76, QStringLiteral("Impossibile creare la cartella %1").arg(cCartella));
            if (EsisteNomeInCartella(cCartella, a.cNomeFile + a.cEstensione))
                throw Errore(58, QStringLiteral("File già esistente. Specificare un altro nome file."));
            rs.AddNew();
            rs[QStringLiteral("codRubrica")] = a.nCodRubrica;
            rs[QStringLiteral("NomeFile")] = a.cNomeFile;
            rs[QStringLiteral("EstensioneFile")] = a.cEstensione;
            rs[QStringLiteral("DataSistema")] = adesso;
            rs[QStringLiteral("IDFatturaElettronica")] = a.nIDFatturaElettronica;
            id = qint32(rs[QStringLiteral("ID")].Intero());
        } else if (rs.RecordCount() == 0) {
            throw Errore(tg::ErroriDati::RigaNonTrovata, QStringLiteral("L'allegato non è più presente in archivio."));
        }
        rs[QStringLiteral("Note")] = a.cNote;
        rs[QStringLiteral("Descrizione")] = a.cDescrizione;
        rs[QStringLiteral("Compressione")] = compressione;
        rs[QStringLiteral("Formato")] = formato;
        rs.Update();

        if (a.nID == 0) {
            // Copied under a temporary name beside, then put in place without
            // ever replacing a file that appeared meanwhile.
            const QString destinazione = PercorsoAllegato(cCartella, a.cNomeFile, a.cEstensione);
            temporaneo = QDir(cCartella).filePath(QStringLiteral(".copia-") +
                                                  QUuid::createUuid().toString(QUuid::WithoutBraces));
            QString motivo;
            if (!FileCondivisi::Copia(a.cOrigine, temporaneo, LimiteAllegato, &motivo))
                throw Errore(75, QStringLiteral("Impossibile copiare il file %1 (%2)").arg(a.cOrigine, motivo));
            if (FileCondivisi::RinominaSenzaSostituire(temporaneo, destinazione) != 0)
                throw Errore(58, QStringLiteral("File già esistente. Specificare un altro nome file."));
            temporaneo.clear();
            posto = destinazione;
        }
        t.commit();
        return id;
    } catch (...) {
        if (!temporaneo.isEmpty())
            QFile::remove(temporaneo);
        if (!posto.isEmpty())
            QFile::remove(posto);
        throw;
    }
}

void AllegatiNotificheFE::EliminaAllegato(qint32 nID, const QString &cCartella)
{
    QString nome;
    QString estensione;
    {
        tg::Transazione t(m_azienda);
        tg::Recordset rs(m_azienda,
                         QStringLiteral("SELECT NomeFile, EstensioneFile FROM CatalogoAllegati WHERE ID = ?"), {nID},
                         tg::adOpenStatic, tg::adLockReadOnly);
        if (rs.RecordCount() > 0) {
            nome = rs[QStringLiteral("NomeFile")].Testo();
            estensione = rs[QStringLiteral("EstensioneFile")].Testo();
        }
        m_azienda->Esegui(QStringLiteral("DELETE FROM CatalogoAllegati WHERE ID = ?"), {nID});
        t.commit();
    }
    if (nome.isEmpty() && estensione.isEmpty())
        return;
    try {
        rimuoviFile(PercorsoAllegato(cCartella, nome, estensione));
    } catch (const Errore &) {
        // A name that would lead out of the folder names no file of it.
    }
    // Only an empty folder goes.
    QDir().rmdir(cCartella);
}

// ---- Notifications -------------------------------------------------------------------

AllegatiNotificheFE::EsitoNotifica
AllegatiNotificheFE::SalvaNotifica(qint32 nIDFatturaElettronica, const QString &cOrigine, const QString &cCartellaFE)
{
    const QString nome = QFileInfo(cOrigine).fileName();
    if (const QString motivo = VerificaNomeFile(nome); !motivo.isEmpty())
        throw Errore(52, motivo);
    if (const QString motivo = NomiFileSdi::VerificaNomeNotifica(nome); !motivo.isEmpty())
        throw Errore(52, motivo);
    const QString tipo = mFatturaElettronica::TipoNotifica(nome, false);
    const QString destinazione = QDir(cCartellaFE).filePath(nome);
    QString temporaneo;
    EsitoNotifica esito;
    try {
        tg::Transazione t(m_azienda);
        if (m_azienda
                ->Valore(QStringLiteral("SELECT COUNT(*) FROM Notifiche WHERE IDFatturaElettronica = ? "
                                        "AND lower(NomeFile) = lower(?)"),
                         {nIDFatturaElettronica, nome})
                .toLongLong() > 0)
            throw Errore(58, QStringLiteral("File già esistente. Impossibile continuare."));
        tg::Recordset rs(m_azienda, QStringLiteral("SELECT * FROM Notifiche WHERE ID = 0"), {}, tg::adOpenDynamic,
                         tg::adLockOptimistic);
        rs.AddNew();
        rs[QStringLiteral("Progressivo")] = mFatturaElettronica::ProgressivoNotifica(nome, false);
        rs[QStringLiteral("Tipo")] = tipo;
        rs[QStringLiteral("NomeFile")] = nome;
        rs[QStringLiteral("IDFatturaElettronica")] = nIDFatturaElettronica;
        esito.nID = qint32(rs[QStringLiteral("ID")].Intero());
        rs.Update();

        // The rejection is the type of the name, whatever the folders of the path hold.
        if (tipo == QLatin1String("NS")) {
            SegnaInvioScartato(nIDFatturaElettronica);
            esito.lScarto = true;
        } else if (tipo == QLatin1String("RC") || tipo == QLatin1String("MC")) {
            RipristinaInvio(nIDFatturaElettronica);
        }

        // The copy is made beside under a temporary name; it replaces a file
        // of the same name (a link there is removed, not followed) at the end.
        temporaneo =
            QDir(cCartellaFE).filePath(QStringLiteral(".copia-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        QString motivo;
        if (!FileCondivisi::Copia(cOrigine, temporaneo, LimiteNotifica, &motivo))
            throw Errore(75, QStringLiteral("Impossibile copiare il file %1 (%2)").arg(cOrigine, motivo));
        rimuoviFile(destinazione);
        if (FileCondivisi::RinominaSenzaSostituire(temporaneo, destinazione) != 0)
            throw Errore(75, QStringLiteral("Impossibile copiare il file %1 in %2").arg(cOrigine, destinazione));
        temporaneo.clear();
        t.commit();
    } catch (...) {
        if (!temporaneo.isEmpty())
            QFile::remove(temporaneo);
        throw;
    }
    return esito;
}

void AllegatiNotificheFE::EliminaNotifica(qint32 nID, qint32 nIDFatturaElettronica, const QString &cCartellaFE)
{
    QString nome;
    {
        tg::Transazione t(m_azienda);
        if (nID > 0) {
            nome = m_azienda->Valore(QStringLiteral("SELECT NomeFile FROM Notifiche WHERE ID = ?"), {nID}).toString();
            m_azienda->Esegui(QStringLiteral("DELETE FROM Notifiche WHERE ID = ?"), {nID});
        }
        if (m_azienda
                ->Valore(QStringLiteral("SELECT COUNT(*) FROM Notifiche WHERE IDFatturaElettronica = ? "
                                        "AND Tipo IN ('RC', 'MC')"),
                         {nIDFatturaElettronica})
                .toLongLong() > 0)
            RipristinaInvio(nIDFatturaElettronica);
        t.commit();
    }
    if (!nome.isEmpty() && VerificaNomeFile(nome).isEmpty())
        rimuoviFile(QDir(cCartellaFE).filePath(nome));
}

// ---- The mark of a rejected send -------------------------------------------------------

bool AllegatiNotificheFE::SegnaInvioScartato(qint32 nIDFatturaElettronica)
{
    return cambiaSegno(nIDFatturaElettronica, true);
}

bool AllegatiNotificheFE::RipristinaInvio(qint32 nIDFatturaElettronica)
{
    return cambiaSegno(nIDFatturaElettronica, false);
}

bool AllegatiNotificheFE::cambiaSegno(qint32 nIDFatturaElettronica, bool lScarto)
{
    if (nIDFatturaElettronica <= 0)
        return false;
    const QString sql = lScarto ? QStringLiteral("UPDATE FattureElettroniche SET IDFatturaEmessa = -IDFatturaEmessa "
                                                 "WHERE IDFatturaEmessa > 0 AND ID = ?")
                                : QStringLiteral("UPDATE FattureElettroniche SET IDFatturaEmessa = -IDFatturaEmessa "
                                                 "WHERE IDFatturaEmessa < 0 AND ID = ?");
    return m_azienda->Esegui(sql, {nIDFatturaElettronica}) > 0;
}

// ---- The file chooser ------------------------------------------------------------------

QString AllegatiNotificheFE::ScegliFile(QWidget *proprietario, const QString &cFiltro)
{
    if (const SceltaFile &scelta = sceltaFile())
        return scelta(proprietario, cFiltro);
    return dialogoFile(proprietario, cFiltro);
}

AllegatiNotificheFE::SceltaFile AllegatiNotificheFE::ImpostaSceltaFile(SceltaFile scelta)
{
    return std::exchange(sceltaFile(), std::move(scelta));
}
