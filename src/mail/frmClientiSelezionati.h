#pragma once

#include "framework/FinestraRecord.h"

// "Elenco Clienti Selezionati": the rows of the customer selection, ticked
// or not, as the frame's list; its title counts them. Nothing can be opened,
// chosen or deleted: the window only shows the selection.
class frmClientiSelezionati : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmClientiSelezionati(QWidget *parent = nullptr);
    ~frmClientiSelezionati() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SelezioneValidate(qint32 IDRecord, bool &Annulla, qint32 Operazione) override;
};
