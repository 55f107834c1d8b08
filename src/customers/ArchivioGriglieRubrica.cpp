#include "customers/ArchivioGriglieRubrica.h"

#include "common/Connessione.h"
#include "common/Recordset.h"

#include <QHash>

namespace tg = tqGestioneTabelle;

namespace {

const QString SqlSedi = QStringLiteral("SELECT TipoSede, Indirizzo, CAP, Comune, Provincia, Telefono, Fax, "
                                       "RecapitoPostale, Nazione FROM RubricaSedi WHERE IDRubrica = ? "
                                       "ORDER BY TipoSede, rowid");

const QString SqlPersone = QStringLiteral("SELECT Tipo, Cognome, Nome, Sesso, DataNascita, ComuneNascita, "
                                          "ProvinciaNascita, CodiceFiscale, Telefono, Email FROM RubricaPersone "
                                          "WHERE IDRubrica = ? ORDER BY Tipo, ID");

const QString SqlAbbonamenti =
    QStringLiteral("SELECT Abbonamenti.*, Programmi.Descrizione AS DescrizionePrestazione, Programmi.Importo00 "
                   "FROM Abbonamenti LEFT JOIN Programmi ON Abbonamenti.codSiglaProgramma = Programmi.SiglaProgramma "
                   "WHERE Abbonamenti.codRubrica = ? ORDER BY Abbonamenti.ID");

const QString SqlAddebiti = QStringLiteral("SELECT * FROM ImportiDaFatturare WHERE codRubrica = ? AND "
                                           "IDFatturaEmessa = 0 ORDER BY ID");

const QString SqlDocumenti = QStringLiteral("SELECT ID, DataDocumento, NumeroDocumento, Importo, SegnoMovimento "
                                            "FROM FattureEmesse WHERE codRubrica = ? "
                                            "ORDER BY DataDocumento, NumeroDocumento, ID");

// The collections of the customer's documents, grouped by document, oldest first.
const QString SqlIncassiDocumenti =
    QStringLiteral("SELECT Incassi.IDFatturaEmessa, Incassi.DataIncasso, Incassi.TipoIncasso, Incassi.Importo "
                   "FROM FattureEmesse INNER JOIN Incassi ON FattureEmesse.ID = Incassi.IDFatturaEmessa "
                   "WHERE FattureEmesse.codRubrica = ? ORDER BY Incassi.IDFatturaEmessa, Incassi.DataIncasso, "
                   "Incassi.ID");

// The same collections by day, and within a day by document.
const QString SqlIncassiGiorni =
    QStringLiteral("SELECT Incassi.DataIncasso, Incassi.Importo, Incassi.ContoIncasso, Incassi.TipoIncasso, "
                   "FattureEmesse.NumeroDocumento, FattureEmesse.DataDocumento "
                   "FROM FattureEmesse INNER JOIN Incassi ON FattureEmesse.ID = Incassi.IDFatturaEmessa "
                   "WHERE FattureEmesse.codRubrica = ? ORDER BY Incassi.DataIncasso, FattureEmesse.DataDocumento, "
                   "FattureEmesse.NumeroDocumento, Incassi.ID");

const QString SqlAllegati = QStringLiteral("SELECT ID, NomeFile, Note, EstensioneFile FROM CatalogoAllegati "
                                           "WHERE codRubrica = ? AND IDFatturaElettronica = 0 ORDER BY NomeFile, ID");

const QString SqlVarie = QStringLiteral("SELECT Note FROM RubricaVarie WHERE IDRubrica = ? ORDER BY ID");

const QString SqlPartiteAperte =
    QStringLiteral("SELECT FattureEmesse.ID FROM FattureEmesse LEFT JOIN Rubrica ON FattureEmesse.codRubrica = "
                   "Rubrica.Codice WHERE NOT FattureEmesse.PartitaChiusa AND Rubrica.ID = ? LIMIT 1");

// Amounts are stored in ten-thousandths: the sums come back as such.
const QString SqlFatturato =
    QStringLiteral("SELECT SUM(FattureEmesse.Importo * FattureEmesse.SegnoMovimento) FROM FattureEmesse "
                   "LEFT JOIN Rubrica ON FattureEmesse.codRubrica = Rubrica.Codice WHERE Rubrica.ID = ?");

const QString SqlIncassato =
    QStringLiteral("SELECT IFNULL(SUM(Incassi.Importo), 0) FROM (FattureEmesse LEFT JOIN Incassi ON "
                   "FattureEmesse.ID = Incassi.IDFatturaEmessa) LEFT JOIN Rubrica ON FattureEmesse.codRubrica = "
                   "Rubrica.Codice WHERE Rubrica.ID = ?");

// A Byte field that may be missing: the default given.
int byte(tg::Campo c, int seManca)
{
    return c.IsNull() ? seManca : int(c.Intero());
}

} // namespace

QString ArchivioGriglieRubrica::Sede::citta() const
{
    QString t = cap;
    if (!cap.isEmpty() && !(comune + provincia).isEmpty())
        t += QStringLiteral(" - ");
    t += comune;
    if (!provincia.isEmpty())
        t += QStringLiteral(" (") + provincia + QLatin1Char(')');
    return t;
}

QString ArchivioGriglieRubrica::Persona::dati() const
{
    return (cognome + QLatin1Char(' ') + nome).trimmed();
}

Currency ArchivioGriglieRubrica::Documento::incassato() const
{
    Currency totale;
    for (const IncassoDocumento &i : incassi)
        totale += i.importo;
    return totale;
}

ArchivioGriglieRubrica::ArchivioGriglieRubrica(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::vector<ArchivioGriglieRubrica::Sede> ArchivioGriglieRubrica::Sedi(qint32 idRubrica) const
{
    tg::Recordset rs(m_connessione, SqlSedi, {idRubrica});
    std::vector<Sede> righe;
    righe.reserve(size_t(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        Sede s;
        s.tipo = byte(rs[0], 255);
        s.indirizzo = rs[1].Testo();
        s.cap = rs[2].Testo();
        s.comune = rs[3].Testo();
        s.provincia = rs[4].Testo();
        s.telefono = rs[5].Testo();
        s.fax = rs[6].Testo();
        s.recapitoPostale = rs[7].Booleano();
        s.nazione = rs[8].Testo();
        righe.push_back(std::move(s));
    }
    return righe;
}

std::vector<ArchivioGriglieRubrica::Persona> ArchivioGriglieRubrica::Persone(qint32 idRubrica) const
{
    tg::Recordset rs(m_connessione, SqlPersone, {idRubrica});
    std::vector<Persona> righe;
    righe.reserve(size_t(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        Persona p;
        p.tipo = byte(rs[0], 255);
        p.cognome = rs[1].Testo();
        p.nome = rs[2].Testo();
        p.sesso = rs[3].Testo();
        p.dataNascita = rs[4].Data();
        p.comuneNascita = rs[5].Testo();
        p.provinciaNascita = rs[6].Testo();
        p.codiceFiscale = rs[7].Testo();
        p.telefono = rs[8].Testo();
        p.email = rs[9].Testo();
        righe.push_back(std::move(p));
    }
    return righe;
}

std::vector<ArchivioGriglieRubrica::Abbonamento> ArchivioGriglieRubrica::Abbonamenti(qint64 codiceCliente) const
{
    tg::Recordset rs(m_connessione, SqlAbbonamenti, {codiceCliente});
    std::vector<Abbonamento> righe;
    righe.reserve(size_t(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        Abbonamento a;
        a.id = qint32(rs[QStringLiteral("ID")].Intero());
        a.sigla = rs[QStringLiteral("codSiglaProgramma")].Testo();
        a.note = rs[QStringLiteral("Note")].Testo();
        a.dataAvviamento = rs[QStringLiteral("DataAvviamento")].Data();
        a.dataInizio = rs[QStringLiteral("DataInizioAssistenza")].Data();
        a.dataFine = rs[QStringLiteral("DataFineAssistenza")].Data();
        for (int m = 0; m < 12; ++m)
            a.mesi[size_t(m)] = rs[QStringLiteral("Importo%1").arg(m + 1, 2, 10, QLatin1Char('0'))].Importo();
        a.importiManuali = rs[QStringLiteral("ImportiManuali")].Booleano();
        a.modalita = byte(rs[QStringLiteral("ModalitaFatturazione")], 0);
        a.descrizione = rs[QStringLiteral("DescrizionePrestazione")].Testo();
        // A service without amount, or no service of that code: 0.
        a.importoPrestazione = rs[QStringLiteral("Importo00")].Importo();
        righe.push_back(std::move(a));
    }
    return righe;
}

std::vector<ArchivioGriglieRubrica::Addebito> ArchivioGriglieRubrica::Addebiti(qint64 codiceCliente) const
{
    tg::Recordset rs(m_connessione, SqlAddebiti, {codiceCliente});
    const int cId = rs.IndiceCampo(QStringLiteral("ID"));
    const int cTipoServizio = rs.IndiceCampo(QStringLiteral("TipoServizio"));
    const int cTipoAddebito = rs.IndiceCampo(QStringLiteral("TipoAddebito"));
    const int cRiga = rs.IndiceCampo(QStringLiteral("RigaInFattura"));
    const int cPrestazione = rs.IndiceCampo(QStringLiteral("codSiglaPrestazione"));
    const int cIva = rs.IndiceCampo(QStringLiteral("CodSiglaIva"));
    const int cConto = rs.IndiceCampo(QStringLiteral("CodPianoDeiConti"));
    const int cInizio = rs.IndiceCampo(QStringLiteral("InizioPeriodo"));
    const int cFine = rs.IndiceCampo(QStringLiteral("FinePeriodo"));
    const int cSistema = rs.IndiceCampo(QStringLiteral("DataSistema"));
    const int cAbbonamento = rs.IndiceCampo(QStringLiteral("IDAbbonamento"));
    const int cProForma = rs.IndiceCampo(QStringLiteral("IDFatturaProForma"));
    const int cQuantitaRichiesta = rs.IndiceCampo(QStringLiteral("RichiestaQuantita"));
    const int cImporto = rs.IndiceCampo(QStringLiteral("Importo"));
    const int cQuantita = rs.IndiceCampo(QStringLiteral("Quantita"));
    const int cUnitario = rs.IndiceCampo(QStringLiteral("ImportoUnitario"));
    const int cAliquota = rs.IndiceCampo(QStringLiteral("AliquotaIva"));
    std::vector<Addebito> righe;
    righe.reserve(size_t(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        Addebito a;
        a.id = qint32(rs[cId].Intero());
        a.tipoServizio = byte(rs[cTipoServizio], 0);
        a.tipoAddebito = byte(rs[cTipoAddebito], 0);
        a.rigaInFattura = rs[cRiga].Testo();
        a.codSiglaPrestazione = rs[cPrestazione].Testo();
        a.codSiglaIva = rs[cIva].Testo();
        a.codPianoDeiConti = rs[cConto].Testo();
        a.inizioPeriodo = rs[cInizio].Data();
        a.finePeriodo = rs[cFine].Data();
        a.dataSistema = rs[cSistema].Data();
        a.idAbbonamento = qint32(rs[cAbbonamento].Intero());
        a.idProForma = qint32(rs[cProForma].Intero());
        a.richiestaQuantita = rs[cQuantitaRichiesta].Booleano();
        a.importo = rs[cImporto].Importo();
        a.quantita = rs[cQuantita].Importo();
        a.importoUnitario = rs[cUnitario].Importo();
        a.aliquotaIva = rs[cAliquota].Importo();
        righe.push_back(std::move(a));
    }
    return righe;
}

std::vector<ArchivioGriglieRubrica::Documento> ArchivioGriglieRubrica::Documenti(qint64 codiceCliente) const
{
    std::vector<Documento> righe;
    QHash<qint32, size_t> posizioni;
    {
        tg::Recordset rs(m_connessione, SqlDocumenti, {codiceCliente});
        righe.reserve(size_t(rs.RecordCount()));
        for (; !rs.Eof(); rs.MoveNext()) {
            Documento d;
            d.id = qint32(rs[0].Intero());
            d.data = rs[1].Data();
            d.numero = qint32(rs[2].Intero());
            d.importo = rs[3].Importo();
            d.segno = int(rs[4].Intero());
            posizioni.insert(d.id, righe.size());
            righe.push_back(std::move(d));
        }
    }
    tg::Recordset rs(m_connessione, SqlIncassiDocumenti, {codiceCliente});
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto p = posizioni.constFind(qint32(rs[0].Intero()));
        if (p == posizioni.constEnd())
            continue;
        righe[*p].incassi.push_back({rs[1].Data(), byte(rs[2], 0), rs[3].Importo()});
    }
    return righe;
}

std::vector<ArchivioGriglieRubrica::GiornoIncassi> ArchivioGriglieRubrica::IncassiPerGiorno(qint64 codiceCliente) const
{
    tg::Recordset rs(m_connessione, SqlIncassiGiorni, {codiceCliente});
    std::vector<GiornoIncassi> giorni;
    QVariant giorno; // the stored day of the entry being filled
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant data = rs[0].Value();
        if (giorni.empty() || data != giorno) {
            giorno = data;
            giorni.push_back({rs[0].Data(), Currency(), {}});
        }
        GiornoIncassi &g = giorni.back();
        g.totale += rs[1].Importo();
        g.incassi.push_back({rs[2].Testo(), qint32(rs[4].Intero()), rs[5].Data(), byte(rs[3], 0)});
    }
    return giorni;
}

std::vector<ArchivioGriglieRubrica::Allegato> ArchivioGriglieRubrica::Allegati(qint64 codiceCliente) const
{
    tg::Recordset rs(m_connessione, SqlAllegati, {codiceCliente});
    std::vector<Allegato> righe;
    righe.reserve(size_t(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext())
        righe.push_back({qint32(rs[0].Intero()), rs[1].Testo(), rs[2].Testo(), rs[3].Testo()});
    return righe;
}

ArchivioGriglieRubrica::StatoCliente ArchivioGriglieRubrica::Stato(qint32 idRubrica) const
{
    StatoCliente s;
    try {
        tg::Recordset rs(m_connessione, SqlVarie, {idRubrica});
        if (!rs.Eof()) {
            s.sospeso = true;
            s.noteSospensione = rs[0].Testo();
        }
    } catch (const std::exception &) {
        // Not read: no warning.
    }
    try {
        s.partiteAperte = !m_connessione->Valore(SqlPartiteAperte, {idRubrica}).isNull();
    } catch (const std::exception &) {
        // Not read: no open documents.
    }
    try {
        const QVariant fatturato = m_connessione->Valore(SqlFatturato, {idRubrica});
        const QVariant incassato = m_connessione->Valore(SqlIncassato, {idRubrica});
        if (!fatturato.isNull())
            s.fatturato = Currency::daGrezzo(fatturato.toLongLong());
        s.incassato = Currency::daGrezzo(incassato.toLongLong());
    } catch (const std::exception &) {
        s.fatturato.reset();
        s.incassato.reset();
    }
    return s;
}
