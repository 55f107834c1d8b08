#pragma once

#include "exchange/ArchivioControlloEsportazione.h"
#include "framework/FinestraRecord.h"
#include "framework/RegistraFinestra.h"

// The four export-mark windows (frmControlloRubrica, frmControlloFatture,
// frmControlloNoteCredito, frmControlloIncassi): one design over a table of
// the four kinds. The list of the kind, positioned on the first row not yet
// transferred; "S" and "N" mark and unmark the current row; choosing a row
// (OK, Enter, double click) asks, and on Yes makes it the first of the next
// transfer. Changes need the modify right the user holds on the accounting
// export ("EsportazioneDati").
class frmControlloEsportazione : public FinestraRecord
{
    Q_OBJECT

public:
    using Tipo = ArchivioControlloEsportazione::Tipo;

    frmControlloEsportazione(Tipo tipo, QWidget *parent = nullptr);
    ~frmControlloEsportazione() override;

    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void ElencoSeleziona(bool &lCancelUnload, QString &cEsegueMenu) override;

    Tipo TipoControllo() const { return m_tipo; }

    // The window's name of the kind ("frmControlloRubrica" ...).
    static QString NomeFinestra(Tipo tipo);

    static const QString MessaggioNonAbilitato;

protected:
    void changeEvent(QEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    ArchivioControlloEsportazione Archivio() const;
    [[nodiscard]] bool Abilitato() const;
    void Posiziona();
    void Marca(bool esportato);
    QString Domanda(const ArchivioControlloEsportazione::Riga &riga) const;

    Tipo m_tipo;
};

// Registers the four windows.
void RegistraControlliEsportazione(const RegistrazioneFinestra &registra);
